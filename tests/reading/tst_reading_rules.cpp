/*
 * Checks the rules behind the reading drill with Qt Test: the shuffled question order, cutting the
 * answer out of a sentence, marking, captions, and the geometry and contents of the kana board.
 * Randomness reaches `ransu` through a `chance` object, so one test scripts the draws and another
 * seeds and records them. The table-driven tests come in pairs, where a `_data` slot supplies rows
 * and its partner fetches them by column name. The remaining tests loop over seeds or board
 * buttons themselves.
 */
#include "reading/reading_rules.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <set>

namespace {
// Remembers every draw, so a test can undo the last step of the order.
struct recording_chance : chance {
    fake_chance inner;
    std::vector<float> draws;
    explicit recording_chance(unsigned seed) { inner.engine.seed(seed); }
    float next() override
    {
        draws.push_back(inner.next());
        return draws.back();
    }
};

// Follows the order from `start` until it comes back and returns the number of steps. The bound on
// n ends the walk at 11 if `start` is never reached again, which a true permutation of ten entries
// cannot cause. Entries must be 0..9, since each one is used as the next index.
int cycle_length_from(const question_order& jun, int start)
{
    int n = 0, k = start;
    do {
        k = jun[k];
        ++n;
    } while (k != start && n <= 10);
    return n;
}
}

class tst_reading_rules : public QObject {
    Q_OBJECT
private slots:
    void order_from_scripted_draws_data();
    void order_from_scripted_draws();
    void order_over_many_seeds();
    void derivation_data();
    void derivation();
    void marking_data();
    void marking();
    void captions_and_hint();
    void overlay_offset_data();
    void overlay_offset();
    void board_table();
    void board_cells_touch_data();
    void board_cells_touch();
};

void tst_reading_rules::order_from_scripted_draws_data()
{
    // Eight draws build the cycle over entries 1..9 and a ninth picks the entry exchanged with
    // entry 0. With zeros, entry 1 is swapped with 9, then 8, down to 2, leaving
    // 0,2,3,4,5,6,7,8,9,1.
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<QList<int>>("order");
    const QList<float> zeros(8, 0.0f);
    const QList<float> almost_one(8, 0.99999994f);
    // r = 0 always swaps with entry 1: the draw is n - 1 wide, never entry n itself
    QTest::addRow("all zero") << (zeros + QList<float>{0.0f}) << QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 1};
    // 0.95 gives floor(9.5) = 9, so entries 0 and 9 change places: the 1 at the end moves to the
    // front and 0 takes its place.
    QTest::addRow("last draw puts 0 at the end") << (zeros + QList<float>{0.95f})
                                                 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    // the largest float below 1 still stays inside 1..n-1 and 0..9
    QTest::addRow("just below one") << (almost_one + QList<float>{0.99999994f})
                                    << QList<int>{8, 9, 1, 2, 3, 4, 5, 6, 7, 0};
    QTest::addRow("last draw 0.5 swaps 0 and 5") << (zeros + QList<float>{0.5f})
                                                 << QList<int>{6, 2, 3, 4, 5, 0, 7, 8, 9, 1};
}

void tst_reading_rules::order_from_scripted_draws()
{
    QFETCH(QList<float>, draws);
    QFETCH(QList<int>, order);
    fake_chance rnd;
    rnd.script.assign(draws.begin(), draws.end());
    const question_order jun = ransu(rnd);
    // An empty script shows that the shuffle used up the nine scripted draws; a shorter run would
    // leave some behind.
    QVERIFY(rnd.script.empty());
    QList<int> got(jun.begin(), jun.end());
    QCOMPARE(got, order);
}

void tst_reading_rules::order_over_many_seeds()
{
    // Counts which problem came first. An even spread over 5000 seeds is 500 each, with a standard
    // deviation near 21, so the limits at the end leave wide room for chance.
    std::array<int, 10> first{};
    for (unsigned seed = 1; seed <= 5000; ++seed) {
        recording_chance rnd(seed);
        question_order jun = ransu(rnd);
        QCOMPARE(rnd.draws.size(), size_t(9));
        // Ten different values with smallest 0 and largest 9 can only be a permutation of 0..9.
        // This must hold before the entries are used as indexes below.
        std::set<int> seen(jun.begin(), jun.end());
        QCOMPARE(seen.size(), size_t(10));
        QCOMPARE(*seen.begin(), 0);
        QCOMPARE(*seen.rbegin(), 9);
        for (int k = 1; k <= 9; ++k) QVERIFY2(jun[k] != k, qPrintable(QString("seed %1 k %2").arg(seed).arg(k)));
        ++first[jun[0]];
        // undo the last exchange: entries 1..9 must then be one cycle of nine
        const int a = int(std::floor(10.0 * rnd.draws.back()));
        // Problem 0 sits at entry 0 until the last exchange, so it stays first exactly when that
        // exchange picks entry 0 itself.
        QCOMPARE(jun[0] == 0, a == 0);
        std::swap(jun[0], jun[a]);
        QCOMPARE(jun[0], int16_t(0));
        // A single cycle of nine is stricter than having no entry in its own place: cycles of four
        // and five would pass that check but fail here.
        QCOMPARE(cycle_length_from(jun, 1), 9);
    }
    // every problem comes first now and then, problem 0 about one time in ten
    for (int p = 0; p < 10; ++p) QVERIFY2(first[p] > 350 && first[p] < 650, qPrintable(QString::number(first[p])));
}

void tst_reading_rules::derivation_data()
{
    QTest::addColumn<QString>("mondai");
    QTest::addColumn<QString>("kanji");
    QTest::addColumn<int>("iti");
    QTest::addColumn<int>("mojisu");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("kotae");
    QTest::addColumn<QString>("hyoji");
    // Stands for the outputs' earlier contents. Rows that expect it back check that a refused
    // problem leaves that output untouched.
    const QString old = QStringLiteral("まえ");
    QTest::addRow("position 1") << "かわであそぶ" << "川" << 1 << 2 << true << "かわ" << "川であそぶ";
    QTest::addRow("middle") << "とりのすをみる" << "巣" << 4 << 1 << true << "す" << "とりの巣をみる";
    QTest::addRow("end") << "あそぶかわ" << "川" << 4 << 2 << true << "かわ" << "あそぶ川";
    QTest::addRow("whole sentence") << "かわ" << "川" << 1 << 2 << true << "かわ" << "川";
    QTest::addRow("length 0") << "かわであそぶ" << "" << 3 << 0 << true << "" << "かわであそぶ";
    // Position 3 in a two-character sentence is just past its end, which is accepted with length
    // 0: nothing is cut out and the kanji is appended.
    QTest::addRow("length 0 just after the end") << "かわ" << "川" << 3 << 0 << true << "" << "かわ川";
    QTest::addRow("position 0") << "かわ" << "川" << 0 << 2 << false << old << old;
    QTest::addRow("negative length") << "かわ" << "川" << 1 << -1 << false << old << old;
    // The two outputs part ways here: from position 2 only one character is left, so `kotae`
    // becomes that remainder while `hyoji` keeps its old text.
    QTest::addRow("runs past the end") << "かわ" << "川" << 2 << 3 << false << "わ" << old;
    QTest::addRow("starts past the end") << "かわ" << "川" << 5 << 1 << false << "" << old;
    QTest::addRow("empty slot") << "" << "" << 0 << 0 << false << old << old;
    QTest::addRow("empty sentence, position 1") << "" << "" << 1 << 1 << false << "" << old;
    // The first character takes two UTF-16 units, so position 2 must be counted in characters;
    // counted in units it would fall inside the surrogate pair.
    QTest::addRow("a character outside the basic plane counts once")
        << QString::fromUtf8("𠀋かわ") << "川" << 2 << 2 << true << "かわ" << QString::fromUtf8("𠀋川");
}

void tst_reading_rules::derivation()
{
    QFETCH(QString, mondai);
    QFETCH(QString, kanji);
    QFETCH(int, iti);
    QFETCH(int, mojisu);
    QFETCH(bool, ok);
    QString kotae = QStringLiteral("まえ"), hyoji = QStringLiteral("まえ");
    QCOMPARE(derive_problem(mondai, kanji, iti, mojisu, kotae, hyoji), ok);
    QTEST(kotae, "kotae");
    QTEST(hyoji, "hyoji");
}

void tst_reading_rules::marking_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kotae");
    QTest::addColumn<bool>("right");
    // Marking is an exact comparison: blanks are not trimmed, and katakana, half-width or
    // full-size kana do not stand in for the expected characters.
    QTest::addRow("exact") << "かわ" << "かわ" << true;
    QTest::addRow("trailing blank") << "かわ " << "かわ" << false;
    QTest::addRow("trailing ideographic space") << "かわ　" << "かわ" << false;
    QTest::addRow("leading blank") << " かわ" << "かわ" << false;
    QTest::addRow("katakana") << "カワ" << "かわ" << false;
    QTest::addRow("half-width katakana") << "ｶﾜ" << "かわ" << false;
    QTest::addRow("large kana for small") << "しやしん" << "しゃしん" << false;
    QTest::addRow("small kana right") << "しゃしん" << "しゃしん" << true;
    QTest::addRow("part of it") << "か" << "かわ" << false;
    QTest::addRow("empty reading, empty answer") << "" << "" << true;
    QTest::addRow("empty reading, an answer") << "あ" << "" << false;
}

void tst_reading_rules::marking()
{
    QFETCH(QString, typed);
    QFETCH(QString, kotae);
    QTEST(reading_matches(typed, kotae), "right");
}

void tst_reading_rules::captions_and_hint()
{
    // The index counts from 0 while the caption counts from 1. The first caption has a full-width
    // digit, the later ones ASCII digits.
    QCOMPARE(question_caption(0), QStringLiteral("だい１もん"));
    QCOMPARE(question_caption(1), QStringLiteral("だい2もん"));
    QCOMPARE(question_caption(9), QStringLiteral("だい10もん"));
    QCOMPARE(first_character(QStringLiteral("かわ")), QStringLiteral("か"));
    QCOMPARE(first_character(QString()), QString());
    QCOMPARE(first_character(QString::fromUtf8("𠀋か")), QString::fromUtf8("𠀋"));
}

void tst_reading_rules::overlay_offset_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("iti");
    QTest::addColumn<double>("offset");
    QTest::addRow("first character") << 50.0 << 1 << 0.0;
    QTest::addRow("three before, design size") << 50.0 << 4 << 198.0;
    // Each character before the position moves the overlay by 1.32 times the point size: 64.8 *
    // 1.32 * 4 = 342.144.
    QTest::addRow("four before, scaled size") << 64.8 << 5 << 342.144;
}

void tst_reading_rules::overlay_offset()
{
    QFETCH(double, points);
    QFETCH(int, iti);
    QFETCH(double, offset);
    // The `::` is needed because this slot has the same name as the function under test and would
    // hide it.
    QVERIFY(qAbs(::overlay_offset(points, iti) - offset) < 1e-9);
}

void tst_reading_rules::board_table()
{
    // the board as the pupil sees it, row by row, a dot for a blank
    const QStringList rows{
        QStringLiteral("ゃっぱばだざがんわらやまはなたさかあ"),
        QStringLiteral("··ぴびぢじぎ··り·みひにちしきい"),
        QStringLiteral("ゅ·ぷぶづずぐ··るゆむふぬつすくう"),
        QStringLiteral("··ぺべでぜげ··れ·めへねてせけえ"),
        QStringLiteral("ょ·ぽぼどぞご·をろよもほのとそこお"),
    };
    QList<int> blanks;
    std::set<QString> kana;
    for (int i = 0; i < board_buttons; ++i) {
        const QChar c = rows[i / 18][i % 18];
        const QString caption = board_caption(i);
        if (c == QChar(0x00B7)) {
            QVERIFY2(caption.isEmpty(), qPrintable(QString::number(i)));
            blanks << i;
        } else {
            QCOMPARE(caption, QString(c));
            kana.insert(caption);
        }
    }
    // Fifteen blanks and 75 different kana fill the 90 buttons, so no kana appears twice.
    QCOMPARE(blanks, (QList<int>{18, 19, 25, 26, 28, 37, 43, 44, 54, 55, 61, 62, 64, 73, 79}));
    QCOMPARE(kana.size(), size_t(75));
    QCOMPARE(board_caption(-1), QString());
    QCOMPARE(board_caption(90), QString());

    for (int i = 0; i < board_buttons; ++i) {
        const int column = i % 18;
        // Colour goes by column, blanks included: button 37 is row 2, column 1, so it has no
        // caption but still number 8, and it must not count as small kana.
        const int expected = column <= 1 ? 8 : column == 2 ? 11 : column <= 6 ? 10 : 14;
        QCOMPARE(board_palette_number(i), expected);
        QCOMPARE(board_small_kana(i), board_caption(i) == QStringLiteral("ゃ") || board_caption(i) == QStringLiteral("っ")
                                          || board_caption(i) == QStringLiteral("ゅ") || board_caption(i) == QStringLiteral("ょ"));
    }
    QCOMPARE(palette16(8), QColor(128, 128, 128));
    QCOMPARE(palette16(11), QColor(0, 255, 255));
    QCOMPARE(palette16(10), QColor(0, 255, 0));
    QCOMPARE(palette16(14), QColor(255, 255, 0));
    QCOMPARE(palette16(5), QColor(128, 0, 128));
}

void tst_reading_rules::board_cells_touch_data()
{
    QTest::addColumn<float>("bairitu");
    QTest::addRow("design") << 1.0f;
    QTest::addRow("1024x768") << 743.0f / 573.0f;
    QTest::addRow("1920x1080") << 1055.0f / 573.0f;
    // 40 * 1.285 = 51.4 rounds to 51, and eighteen such cells reach only 918 of about 925 pixels.
    // Some cells must therefore be one pixel longer to leave no gap.
    QTest::addRow("fraction just under a half") << 1.285f;
    QTest::addRow("small") << 0.7f;
}

void tst_reading_rules::board_cells_touch()
{
    QFETCH(float, bairitu);
    const int size = int(std::nearbyint(40.0f * bairitu));
    // Right edge of the previous cell. Starting at 0 also holds the first cell to the board's left
    // edge, give or take one pixel.
    int end = 0;
    for (int k = 0; k < 18; ++k) {
        const cell_span c = board_cell(k, 40, bairitu, size);
        QVERIFY2(c.pos <= end, "a gap before this cell");
        QVERIFY2(c.pos >= end - 1, "more than a pixel of overlap");
        QVERIFY(c.len >= size && c.len <= size + 1);
        end = c.pos + c.len;
    }
    // Checks the accumulated width, since small errors in each cell could pass the checks above
    // and still add up across the row.
    QVERIFY(qAbs(end - 720.0 * bairitu) <= 1.0);
}

FUDEMARU_TEST_MAIN(tst_reading_rules)
#include "tst_reading_rules.moc"
