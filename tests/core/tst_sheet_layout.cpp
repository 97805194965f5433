// The sheets' rules: a problem cut as the reading drill cuts it, and every
// part of every row on the page, inside it and clear of its neighbours.
#include "core/sheet_layout.h"
#include "core/stroke_starts.h"
#include "reading/reading_rules.h"
#include "support/fakes.h"
#include "support/test_main.h"

using namespace sheet;

// Works on the layout boxes themselves, in millimetres, and on the data behind them; nothing is
// painted or printed here.
class tst_sheet_layout : public QObject {
    Q_OBJECT
private slots:
    void split_as_the_drill_data();
    void split_as_the_drill();
    void rows_fit_the_page_data();
    void rows_fit_the_page();
    void reads_sets_data();
    void reads_sets();
    void stroke_starts_in_order();
    void stroke_numbers_stand_apart_data();
    void stroke_numbers_stand_apart();
};

void tst_sheet_layout::split_as_the_drill_data()
{
    QTest::addColumn<QString>("mondai");
    QTest::addColumn<QString>("kanji");
    QTest::addColumn<int>("iti");
    QTest::addColumn<int>("mojisu");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("reading");
    QTest::addRow("at the start") << "かわであそぶ" << "川" << 1 << 2 << "川であそぶ" << "かわ";
    // Positions count from 1: character 4 of とりのすをみる is す, and with length 1 it alone gives way to
    // 巣.
    QTest::addRow("in the middle") << "とりのすをみる" << "巣" << 4 << 1 << "とりの巣をみる" << "す";
    QTest::addRow("at the end") << "あおいそら" << "空" << 4 << 2 << "あおい空" << "そら";
    // With length 0 nothing is cut out: 雨 goes in before character 2 and the reading stays empty.
    QTest::addRow("length 0") << "あめ" << "雨" << 2 << 0 << "あ雨め" << "";
    QTest::addRow("position 0") << "あめ" << "雨" << 0 << 2 << "あめ" << "";
    // Position 2 with length 2 would need a third character, and あめ has two. The sentence then
    // stays whole, without the kanji and without a reading, as for position 0 above and the
    // negative length below.
    QTest::addRow("past the end") << "あめ" << "雨" << 2 << 2 << "あめ" << "";
    QTest::addRow("negative length") << "あめ" << "雨" << 1 << -1 << "あめ" << "";
    QTest::addRow("empty slot") << "" << "" << 0 << 0 << "" << "";
    // a character outside the basic plane is one character, as in the drill
    QTest::addRow("surrogate pair") << "𠮟られる" << "叱" << 1 << 1 << "叱られる" << "𠮟";
    // 𠮟 takes two QChars, so character 2 begins at QString index 2. Counting QChars instead would
    // start the cut at index 1, inside the surrogate pair.
    QTest::addRow("after a surrogate pair") << "𠮟かわ" << "川" << 2 << 2 << "𠮟川" << "かわ";
    // found by fuzzing: a zero-width no-break space was lost as a byte-order mark
    QTest::addRow("U+FEFF kept") << QStringLiteral("あ\uFEFFかわ\uFEFF") << "川" << 3 << 2
                                 << QStringLiteral("あ\uFEFF川\uFEFF") << "かわ";
    // Both numbers are the largest 32-bit int, so a bounds check that simply added them would
    // overflow. The sentence is expected back whole.
    QTest::addRow("position and length of any size") << "あめ" << "雨" << 2147483647 << 2147483647 << "あめ" << "";
}

void tst_sheet_layout::split_as_the_drill()
{
    QFETCH(QString, mondai);
    QFETCH(QString, kanji);
    QFETCH(int, iti);
    QFETCH(int, mojisu);
    QFETCH(QString, shown);
    QFETCH(QString, reading);
    const sheet_problem p = split_problem(3, mondai, kanji, iti, mojisu);
    QCOMPARE(p.number, 3);
    QCOMPARE(p.shown(), shown);
    QCOMPARE(p.reading(), reading);
    // The three parts must join up to the original text, so no character is lost or doubled,
    // whether or not the cut was possible.
    QCOMPARE(p.before + p.target + p.after, mondai);
    // the reading drill's own rule gives the same sentence and reading wherever it can
    QString kotae, hyoji;
    // The same input goes through the drill's function as a second opinion. Both must agree on
    // whether the cut is possible; the two output strings are looked at only when it is.
    const bool fits = derive_problem(mondai, kanji, iti, mojisu, kotae, hyoji);
    QCOMPARE(p.fits, fits);
    if (fits) {
        QCOMPARE(p.shown(), hyoji);
        QCOMPARE(p.reading(), kotae);
    }
}

void tst_sheet_layout::rows_fit_the_page_data()
{
    QTest::addColumn<int>("sentence_chars");
    QTest::addColumn<int>("answer_chars");
    // Five sentence lengths times six answer lengths make 30 rows, including a sentence of a
    // single character and an answer of none.
    for (int s : {1, 6, 10, 16, 40})
        for (int a : {0, 1, 2, 3, 4, 6})
            QTest::addRow("sentence %d, answer %d", s, a) << s << a;
}

void tst_sheet_layout::rows_fit_the_page()
{
    QFETCH(int, sentence_chars);
    QFETCH(int, answer_chars);
    // The reading is cut from the start of the sentence. std::min keeps its length within the
    // text: a sentence of one character gets length 1, as 2 would reach past the end and leave the
    // problem without a target.
    const sheet_problem p = split_problem(1, QString(sentence_chars, u'あ'), QString(answer_chars, u'字'), 1,
                                          std::min(2, sentence_chars));
    const box page = page_area();
    const header h = page_header();
    QVERIFY(h.title.inside(page) && h.name_line.inside(page) && h.body.inside(page));
    QVERIFY(!h.body.overlaps(h.title) && !h.body.overlaps(h.name_line));

    for (int i = 0; i < rows_per_page; ++i) {
        const box band = row_band(i);
        QVERIFY(band.inside(h.body));
        if (i + 1 < rows_per_page) QVERIFY(!band.overlaps(row_band(i + 1)));

        std::vector<box> parts;
        const reading_row r = reading_row_layout(i, p);
        // The text may fill its box exactly; 1e-9 absorbs floating-point error in the product.
        QVERIFY(r.char_mm * char_count(p.shown()) <= r.sentence.w + 1e-9);
        QVERIFY(r.reading_box.w >= 40);
        parts = {r.number, r.sentence, r.reading_box};

        const writing_row w = writing_row_layout(i, p);
        // An answer of no characters still gets one square, hence the lower limit of 1.
        QCOMPARE(int(w.squares.size()), std::max(1, answer_chars));
        QVERIFY(w.char_mm * char_count(p.sentence) <= w.sentence.w + 1e-9);
        for (const box& s : w.squares) {
            QVERIFY(!s.overlaps(w.sentence));
            QCOMPARE(s.w, s.h);
            QVERIFY(s.w >= 10);  // large enough to write a kanji in
        }
        for (size_t k = 1; k < w.squares.size(); ++k) QVERIFY(!w.squares[k].overlaps(w.squares[k - 1]));
        parts.insert(parts.end(), w.squares.begin(), w.squares.end());

        const tracing_row t = tracing_row_layout(i, p);
        const int n = std::max(1, answer_chars);
        // Squares come in groups of n, and the next line multiplies back to catch a part group
        // that the integer division would hide. With n = 3, 12 squares are 4 groups; 13 would also
        // divide to 4, but 4 * 3 is not 13.
        const int groups = int(t.model.size() + t.blank.size()) / n;
        QCOMPARE(int(t.model.size() + t.blank.size()), groups * n);
        QVERIFY(groups >= min_tracing_groups && groups <= max_tracing_groups);
        // Models take the odd group: of 5 groups (5 + 1) / 2 = 3 are models and 2 are blank, of 4
        // groups it is 2 and 2.
        QCOMPARE(int(t.model.size()), (groups + 1) / 2 * n);
        // Models and blanks go into one list so that the pairwise check below also sets a model
        // against a blank.
        std::vector<box> squares = t.model;
        squares.insert(squares.end(), t.blank.begin(), t.blank.end());
        for (size_t k = 0; k < squares.size(); ++k) {
            QVERIFY(!squares[k].overlaps(t.reading));
            for (size_t m = k + 1; m < squares.size(); ++m) QVERIFY(!squares[k].overlaps(squares[m]));
        }
        parts.insert(parts.end(), squares.begin(), squares.end());
        parts.push_back(t.reading);

        const sheet::answer_row a = answer_row_layout(i, p);
        QVERIFY(!a.shown.overlaps(a.reading));
        // The answer key needs room for the reading, the answer and one character more, at the
        // same width each: a reading of 2 and an answer of 3 count as 6.
        QVERIFY(a.key_mm * (char_count(p.reading()) + 1 + answer_chars) <= a.reading.w + 1e-9);
        parts.push_back(a.shown);
        parts.push_back(a.reading);

        // every part stays in its own row, so rows never run into each other
        for (const box& b : parts) QVERIFY2(b.inside(band), qPrintable(QString("row %1").arg(i)));
    }
}

void tst_sheet_layout::reads_sets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("problems");
    // The first line is the index of the last problem, not their number: 1 announces two problems,
    // so the row further down that starts with 2 and has one line is too short.
    QTest::addRow("two problems") << sjis("1\r\n\"かわ\",\"川\",1,2\r\n\"やま\",\"山\",1,2\r\n") << true << 2;
    QTest::addRow("count 10") << sjis("10\r\n\"かわ\",\"川\",1,2\r\n") << false << 0;
    QTest::addRow("count -1: nothing to print") << QByteArray("-1\r\n") << false << 0;
    QTest::addRow("too few lines") << sjis("2\r\n\"かわ\",\"川\",1,2\r\n") << false << 0;
    QTest::addRow("not a number") << sjis("\"かわ\"\r\n") << false << 0;
    QTest::addRow("empty file") << QByteArray() << false << 0;
}

void tst_sheet_layout::reads_sets()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(int, problems);
    test_program t;
    t.write_bytes("セット.kam", bytes);
    sheet_set s;
    QCOMPARE(read_sheet_set(t.path("セット.kam"), s) == file_error::none, readable);
    if (!readable) return;
    // The set is named after its file without folder and suffix. Problem numbers run from 1, so
    // the entry at index 1 carries number 2. Indexing it relies on the one readable row having two
    // problems.
    QCOMPARE(s.name, QString("セット"));
    QCOMPARE(int(s.problems.size()), problems);
    QCOMPARE(s.problems[1].shown(), QString("山"));
    QCOMPARE(s.problems[1].number, 2);
}

void tst_sheet_layout::stroke_starts_in_order()
{
    test_program t;
    t.write_bytes("strokes.json", QStringLiteral(R"({"2": {"川": [[64, 32, 60, 200], [128, 0, 130, 220]], "ab": [[1, 1, 2, 2]]},
                                                   "1": {"一": [[300, -5, 226, 116]], "丨": [[12]]}})").toUtf8());
    stroke_starts s(t.path("strokes.json"));
    QVERIFY(s.available());
    // The first two numbers of a stroke are its start, divided by 256: 64 / 256 = 0.25 and 32 /
    // 256 = 0.125. The strokes keep the order of the data.
    QCOMPARE(s.of(U'川'), (std::vector<QPointF>{{0.25, 0.125}, {0.5, 0.0}}));
    // 300 / 256 is about 1.17 and -5 / 256 is below zero; they are clamped to 1.0 and 0.0.
    QCOMPARE(s.of(U'一'), (std::vector<QPointF>{{1.0, 0.0}}));  // kept inside the square
    QVERIFY(s.of(U'丨').empty());  // a stroke without its start
    QVERIFY(s.of(U'山').empty());  // not in the data
    QVERIFY(s.of(U'a').empty());   // keys of more than one character are no kanji

    stroke_starts none(t.path("missing.json"));
    QVERIFY(!none.available());
    QVERIFY(none.of(U'川').empty());
    // The text breaks off inside a number, so it is no valid JSON, and the data count as
    // unavailable just as with a missing file.
    t.write_bytes("broken.json", "{\"2\": {\"川\": [[64, 3");
    stroke_starts broken(t.path("broken.json"));
    QVERIFY(!broken.available());
}

void tst_sheet_layout::stroke_numbers_stand_apart_data()
{
    QTest::addColumn<int>("strokes");
    QTest::addColumn<QString>("starts");  // "same", "row", "corner"
    QTest::addColumn<double>("square");    // mm
    QTest::newRow("20 strokes from one point") << 20 << "same" << 17.0;
    QTest::newRow("18 starts along a line") << 18 << "row" << 17.0;
    QTest::newRow("16 starts in a corner") << 16 << "corner" << 17.0;
    QTest::newRow("a small square: made smaller") << 20 << "same" << 9.0;
    QTest::newRow("two far apart stay put") << 2 << "corner" << 17.0;
}

void tst_sheet_layout::stroke_numbers_stand_apart()
{
    QFETCH(int, strokes);
    QFETCH(QString, starts);
    QFETCH(double, square);
    const sheet::box sq{20, 30, square, square};
    std::vector<QPointF> at;
    std::vector<QSizeF> sizes;
    for (int k = 0; k < strokes; ++k) {
        // Starts are fractions of the square. For "row" they run from 0.2 towards 0.8 at one
        // height: 18 of them in 17 mm stand about 0.57 mm apart, less than the narrowest label, so
        // labels have to move. For "corner" they share one point, except that the second of two
        // goes far to the right.
        if (starts == u"same") at.emplace_back(0.5, 0.5);
        else if (starts == u"row") at.emplace_back(0.2 + 0.6 * k / strokes, 0.4);
        else at.emplace_back(k == 1 && strokes == 2 ? 0.8 : 0.05, 0.05);
        // Numbers 1 to 9 have one digit and a label 1.2 wide; from the tenth stroke on, two digits
        // need 2.4.
        sizes.emplace_back(k < 9 ? 1.2 : 2.4, 1.6);
    }
    const double gap = 1.0;
    const sheet::stroke_labels got = sheet::place_stroke_numbers(sq, at, sizes, gap);
    QCOMPARE(int(got.at.size()), strokes);
    for (int a = 0; a < strokes; ++a) {
        QVERIFY(got.at[size_t(a)].inside(sq));
        QCOMPARE(got.at[size_t(a)].w, sizes[size_t(a)].width() * got.scale);
        for (int b = a + 1; b < strokes; ++b) {
            const sheet::box& o = got.at[size_t(b)];
            // The other label grown by the gap on each side, less 1e-6, so two labels exactly one
            // gap apart pass and nearer ones fail.
            const sheet::box clear{o.x - gap + 1e-6, o.y - gap + 1e-6, o.w + 2 * gap - 2e-6, o.h + 2 * gap - 2e-6};
            QVERIFY2(!got.at[size_t(a)].overlaps(clear), qPrintable(QStringLiteral("%1 and %2").arg(a + 1).arg(b + 1)));
        }
    }
    // Counted with their gaps, 20 labels take 9 * 2.2 * 2.6 + 11 * 3.4 * 2.6, about 149 square mm.
    // A 9 mm square offers 10 * 10 = 100 on the same count, so the labels must shrink; 17 mm
    // offers 18 * 18 = 324.
    if (square >= 17) QCOMPARE(got.scale, 1.0);
    else QVERIFY(got.scale < 1);
    if (strokes == 2) {
        // room enough: each number stands on its own start
        for (int k = 0; k < 2; ++k) {
            const sheet::box& b = got.at[size_t(k)];
            const QPointF start(sq.x + at[size_t(k)].x() * sq.w, sq.y + at[size_t(k)].y() * sq.h);
            // The start has to lie under its label, unless the label touches an edge: being kept
            // inside the square may have moved it off the start.
            QVERIFY(std::abs(b.x + b.w / 2 - start.x()) <= b.w / 2 + 1e-9 || b.x <= sq.x + 1e-9 || b.right() >= sq.right() - 1e-9);
            QVERIFY(std::abs(b.y + b.h / 2 - start.y()) <= b.h / 2 + 1e-9 || b.y <= sq.y + 1e-9);
        }
    }
}

FUDEMARU_TEST_MAIN(tst_sheet_layout)
#include "tst_sheet_layout.moc"
