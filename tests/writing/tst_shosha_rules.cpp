/*
 * Checks the calculations behind the writing drill without opening a window: scale, question
 * order, the part of the sentence to write and its place, font sizes, labels and pen widths. Each
 * _data slot fills a table and Qt Test runs the slot named like it once per row, where QFETCH
 * takes the columns by name, so the names and types must agree on both sides. Chance comes in
 * through fake_chance, which plays back scripted draws when a test gives it some.
 */
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/frmfutosa.h"
#include "writing/shosha_rules.h"

using order = std::array<int16_t, 10>;
// The alias keeps the comma of std::array's arguments out of this macro, which takes a single
// argument.
Q_DECLARE_METATYPE(order)

class tst_shosha_rules : public QObject {
    Q_OBJECT
private slots:
    void scale_factor_data();
    void scale_factor();
    void ransu_follows_the_draws_data();
    void ransu_follows_the_draws();
    void ransu_is_always_a_single_cycle_then_one_swap();
    void kana_part_data();
    void kana_part();
    void kana_left_data();
    void kana_left();
    void answer_fonts_data();
    void answer_fonts();
    void labels();
    void pen_width_table_data();
    void pen_width_table();
};

void tst_shosha_rules::scale_factor_data()
{
    // The expected factor is the smaller of width / 1016 and height / 670. For 1920 x 1058 these
    // are 1.89 and 1.58, so the height decides; for 1024 x 746 they are 1.008 and 1.113, so the
    // width does.
    QTest::addColumn<QSize>("client");
    QTest::addColumn<float>("bairitu");
    QTest::addRow("design width, the buttons' row and the room below it") << QSize(1016, 670) << 1.0f;
    QTest::addRow("design size: the row would touch the bottom") << QSize(1016, 650) << 650.0f / 670.0f;
    QTest::addRow("taller than needed: the width") << QSize(1016, 900) << 1.0f;
    QTest::addRow("doubled") << QSize(2032, 1340) << 2.0f;
    QTest::addRow("4:3 display below a menu bar") << QSize(1024, 746) << 1024.0f / 1016.0f;
    QTest::addRow("16:9: the height, so the buttons stay on screen") << QSize(1920, 1058) << 1058.0f / 670.0f;
    QTest::addRow("1366 x 768") << QSize(1366, 746) << 746.0f / 670.0f;
}

void tst_shosha_rules::scale_factor()
{
    QFETCH(QSize, client);
    QFETCH(float, bairitu);
    QCOMPARE(shosha::scale_factor(client), bairitu);
    // the design's 1016 x 650 fits, with 20 design units to spare below the buttons
    QVERIFY(1016.0f * bairitu <= client.width() + 0.5f);
    // The half pixel absorbs float rounding when a quotient such as 650 / 670 is multiplied back
    // by 670.
    QVERIFY(670.0f * bairitu <= client.height() + 0.5f);
}

void tst_shosha_rules::ransu_follows_the_draws_data()
{
    // The expected orders come out if 0 to 9 start in their own slots, slot n (9 down to 2) is
    // swapped with slot 1 + int(draw x (n - 1)), and slot 0 is last swapped with slot int(draw x
    // 10). With zeros, slot 1 is the partner each time, which leaves 2 to 9 and then 1 behind the
    // 0.
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<order>("expected");
    // nine draws: eight for the cycle (n = 9 down to 2), one for the first question
    QTest::addRow("all zero") << QList<float>(9, 0.0f) << order{0, 2, 3, 4, 5, 6, 7, 8, 9, 1};
    QTest::addRow("all nearly one") << QList<float>(9, 0.999f) << order{8, 9, 1, 2, 3, 4, 5, 6, 7, 0};
    // 0.35 x 10 is cut to 3, so the 0 goes to slot 3 and the 4 that stood there comes first.
    QTest::addRow("zeros, then first swap with 3")
        << (QList<float>(8, 0.0f) << 0.35f) << order{4, 2, 3, 0, 5, 6, 7, 8, 9, 1};
    // Guards the upper edge: the product must still be cut to the last allowed slot and not round
    // up past it, so the order equals that for 0.999.
    QTest::addRow("largest float below one")
        << QList<float>(9, 0.99999994f) << order{8, 9, 1, 2, 3, 4, 5, 6, 7, 0};
}

void tst_shosha_rules::ransu_follows_the_draws()
{
    QFETCH(QList<float>, draws);
    QFETCH(order, expected);
    fake_chance rnd;
    for (float d : draws) rnd.script.push_back(d);
    rnd.script.push_back(0.5f);  // must be left over: exactly nine draws
    QCOMPARE(shosha::ransu(rnd), expected);
    QCOMPARE(rnd.script.size(), size_t(1));
}

void tst_shosha_rules::ransu_is_always_a_single_cycle_then_one_swap()
{
    fake_chance rnd;
    int zero_first = 0;
    // 5000 runs should give about 500 with problem 0 first. The standard deviation is about 21, so
    // the band of 150 either way is some seven deviations wide and chance alone hardly ever fails
    // the test.
    const int runs = 5000;
    for (int run = 0; run < runs; ++run) {
        const order jun = shosha::ransu(rnd);
        order sorted = jun;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, (order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The cycle leaves no number from 1 to 9 in its own slot, and the last swap can only bring
        // the 0 into one of these slots, so the rule survives it. Slot 0 is left out because it
        // keeps its 0 when the last draw picks slot 0.
        for (int k = 1; k < 10; ++k) QVERIFY2(jun[k] != k, qPrintable(QString::number(run)));
        if (jun[0] == 0) ++zero_first;
    }
    // problem 0 first with probability 1/10
    QVERIFY2(zero_first > runs / 10 - 150 && zero_first < runs / 10 + 150, qPrintable(QString::number(zero_first)));
}

void tst_shosha_rules::kana_part_data()
{
    // iti counts characters from 1 and mojisu is how many to take: 3 and 2 on あいうえお give うえ.
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<int>("iti");
    QTest::addColumn<int>("mojisu");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("part");
    QTest::addRow("from the start") << u"はたをふる"_qs << 1 << 2 << true << u"はた"_qs;
    QTest::addRow("in the middle") << u"とりのすをみる"_qs << 4 << 1 << true << u"す"_qs;
    QTest::addRow("characters 3 and 4") << u"あいうえお"_qs << 3 << 2 << true << u"うえ"_qs;
    QTest::addRow("runs past the end") << u"はたをふる"_qs << 4 << 5 << true << u"ふる"_qs;
    QTest::addRow("starts past the end") << u"はたをふる"_qs << 6 << 1 << true << QString();
    QTest::addRow("position 0") << u"はたをふる"_qs << 0 << 2 << false << QString();
    QTest::addRow("length 0") << u"はたをふる"_qs << 1 << 0 << false << QString();
    QTest::addRow("negative position") << u"はたをふる"_qs << -2 << 2 << false << QString();
    QTest::addRow("negative length") << u"はたをふる"_qs << 2 << -1 << false << QString();
    // 𠮟 fills two UTF-16 units of a QString, so cutting by units would start at its second half
    // instead of at ら.
    QTest::addRow("character outside the basic plane counts once")
        << u"𠮟られる"_qs << 2 << 2 << true << u"られ"_qs;
}

void tst_shosha_rules::kana_part()
{
    QFETCH(QString, sentence);
    QFETCH(int, iti);
    QFETCH(int, mojisu);
    QFETCH(bool, shown);
    QFETCH(QString, part);
    // has_target gets only the two numbers, not the sentence, so a start past the end still counts
    // as shown although the part is empty.
    QCOMPARE(shosha::has_target(iti, mojisu), shown);
    QCOMPARE(shosha::kana_part(sentence, iti, mojisu), part);
}

void tst_shosha_rules::kana_left_data()
{
    // Each character before iti moves the place by 1.32 times the point size, and the sum is
    // rounded: 50 + 2 x 1.32 x 64 = 218.96 gives 219.
    QTest::addColumn<int>("left");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("iti");
    QTest::addColumn<int>("expected");
    QTest::addRow("first character") << 50 << 64.0 << 1 << 50;
    QTest::addRow("position 3 at 64 points: 2.64 x 64") << 50 << 64.0 << 3 << 219;  // 218.96
    QTest::addRow("position 6 at 64 points") << 50 << 64.0 << 6 << 472;             // 472.4
    QTest::addRow("1920 wide, position 3") << 94 << double(64.0f * (1920.0f / 1016.0f)) << 3 << 413;  // 413.28
}

void tst_shosha_rules::kana_left()
{
    QFETCH(int, left);
    QFETCH(double, points);
    QFETCH(int, iti);
    QFETCH(int, expected);
    QCOMPARE(shosha::kana_left(left, points, iti), expected);
}

void tst_shosha_rules::answer_fonts_data()
{
    // Exactly one character gets the large sizes, 200 and 280; any other length, zero included,
    // gets 120 and 180. Both are multiplied by bairitu: 120 x 1.25 = 150.
    QTest::addColumn<QString>("kotae");
    QTest::addColumn<float>("bairitu");
    QTest::addColumn<double>("label");
    QTest::addColumn<double>("pad");
    QTest::addRow("one kanji") << u"旗"_qs << 1.0f << 200.0 << 280.0;
    QTest::addRow("two kanji") << u"希望"_qs << 1.0f << 120.0 << 180.0;
    QTest::addRow("empty") << QString() << 1.0f << 120.0 << 180.0;
    QTest::addRow("three") << u"一二三"_qs << 1.0f << 120.0 << 180.0;
    // Two UTF-16 units but one character, so the large sizes apply.
    QTest::addRow("one kanji outside the basic plane") << u"𠮟"_qs << 1.0f << 200.0 << 280.0;
    QTest::addRow("one kanji, doubled") << u"旗"_qs << 2.0f << 400.0 << 560.0;
    QTest::addRow("two kanji, 1.25") << u"花束"_qs << 1.25f << 150.0 << 225.0;
}

void tst_shosha_rules::answer_fonts()
{
    QFETCH(QString, kotae);
    QFETCH(float, bairitu);
    QFETCH(double, label);
    QFETCH(double, pad);
    const shosha::answer_fonts f = shosha::answer_font_sizes(kotae, bairitu);
    QCOMPARE(f.label_points, label);
    QCOMPARE(f.pad_points, pad);
}

void tst_shosha_rules::labels()
{
    // The argument counts from 0, and the first label alone is written without spaces.
    QCOMPARE(shosha::question_label(0), u"だい1もん"_qs);
    QCOMPARE(shosha::question_label(1), u"だい 2 もん"_qs);
    QCOMPARE(shosha::question_label(9), u"だい 10 もん"_qs);
    QCOMPARE(shosha::score_label(0), u"0点"_qs);
    // Ten points for each right answer.
    QCOMPARE(shosha::score_label(3), u"30点"_qs);
    QCOMPARE(shosha::score_label(10), u"100点"_qs);
}

void tst_shosha_rules::pen_width_table_data()
{
    QTest::addColumn<int>("futosa");
    QTest::addColumn<int>("design");
    QTest::addRow("もっとほそい") << 0 << 3;
    QTest::addRow("ほそい") << 1 << 6;
    QTest::addRow("ふつう") << 2 << 10;
    QTest::addRow("ふとい") << 3 << 15;
    QTest::addRow("もっとふとい") << 4 << 20;
    // Numbers outside 0 to 4 give 0 instead of reading beside the table.
    QTest::addRow("below the table") << -1 << 0;
    QTest::addRow("above the table") << 5 << 0;
}

void tst_shosha_rules::pen_width_table()
{
    QFETCH(int, futosa);
    QFETCH(int, design);
    QCOMPARE(futosa_design_width(futosa), design);
}

FUDEMARU_TEST_MAIN(tst_shosha_rules)
#include "tst_shosha_rules.moc"
