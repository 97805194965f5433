/*
 * Opens the score screen frmtokuten inside a test_program and checks what it shows, what it
 * records and where its buttons lead. Most cases go through the score fixture, which fills the
 * program state, builds the screen and calls Form_Load. The result is recorded during that call,
 * so the state has to be complete before it. Afterwards a case reads controls by name, the kept
 * rows and the calls noted by the navigator. The two cases that need a list of single answers
 * build their own test_program, because the fixture takes only the number right.
 */
#include "core/answer_record.h"
#include "core/record_file.h"
#include "core/score_record.h"
#include "platform/fault_notice.h"
#include "platform/grid.h"
#include "results/frmkekka.h"
#include "results/frmtokuten.h"
#include "results/score_layout.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {
// The order of the members matters: f is declared after t, so the screen is destroyed before the
// program it was built on. The score table handler captures this, so a fixture has to stay where
// it was constructed.
struct score {
    test_program t;
    std::unique_ptr<frmtokuten> f;
    // The defaults give a reading drill with seven right, the grade table off and a 1024x768
    // display. A case that needs other state must pass it here, since Form_Load has already run
    // when the constructor returns.
    explicit score(int seikai_su = 7, bool siyou = false, bool kakimode = false, QRect display = QRect(0, 0, 1024, 768),
                   bool refuse_writes = false)
    {
        // what the screen records, not how a file holds it
        t.keep_in_memory();
        // Set before Form_Load, because the first write is tried while the screen loads.
        t.memory.score_rows.refuse_writes = refuse_writes;
        t.screen.rect = display;
        t.st.seikai_su = int16_t(seikai_su);
        t.st.seiseki_siyou = siyou;
        t.st.kakimode = kakimode;
        t.st.naiyou = QStringLiteral("よむ,よみかき１");
        t.st.kiroku_mati = true;  // as the reading drill leaves it
        // the real grade table, as the program's navigator loads it
        t.nav.on_score_table = [this](QWidget* parent, score_book& r) { return load_score_table(t.app, r, parent); };
        // The screen is loaded but not shown. Cases that send clicks or keys, or wait for a
        // notice, call show() themselves.
        f = std::make_unique<frmtokuten>(t.app);
        f->Form_Load();
    }
};

// Closes the modal grade table as soon as it is up.
void close_when_shown(frmtokuten& f, int* shown)
{
    // Call this before the click that opens the table: the click does not return until the modal
    // table is closed, and the zero timer fires from the table's own event loop. Each call serves
    // one opening. The count rises only if the table was really visible, so a click that opens
    // nothing leaves it unchanged. shown must outlive the timer; f as context drops the timer if
    // the screen goes first.
    QTimer::singleShot(0, &f, [&f, shown] {
        QDialog* k = f.grade_table();
        if (k && k->isVisible()) {
            ++*shown;
            k->close();
        }
    });
}

// The grade table's real screen, once it is there, records into everybody's record.
bool grade_table_records(frmtokuten& f)
{
    // The window title tells the real screen from a placeholder, and the null test covers a table
    // that was not asked for yet.
    return f.grade_table() && f.grade_table()->windowTitle() == QStringLiteral("ふでまる　４ねん　せいせきだよ");
}

// the results kept in everybody's record; -1: it was never opened
int16_t rows_in(const test_program& t)
{
    // Keeps two cases apart that a bare count would merge: no entry for the shared record gives
    // -1, an entry without rows gives 0. A refused write ends in 0, a screen with the grade table
    // off in -1. The casts give QCOMPARE the same type on both sides.
    const auto& kept = t.memory.score_rows.kept;
    const auto shared = kept.find(memory_scores::shared);
    return shared == kept.end() ? int16_t(-1) : int16_t(shared->second.size());
}
}

// Qt Test runs each private slot as a case; a slot ending in _data fills the table for the slot of
// the same name and is not a case itself.
class tst_frmtokuten : public QObject {
    Q_OBJECT
private slots:
    void window();
    void points_data();
    void points();
    void layout_at_575();
    void layout_figures_data();
    void layout_figures();
    void grade_table_off();
    void grade_table_on();
    void result_not_saved();
    void grade_table_shown_again();
    void answers_recorded_data();
    void answers_recorded();
    void enter_shows_the_grade_table();
    void ways_on_data();
    void ways_on();
    void close_box_ends_the_run();
    void background_picture();
    void missed_button_below_the_four_data();
    void missed_button_below_the_four();
};

// Fixed captions, colours and fonts on the default display. The grade table is off here, so
// cmdkekka is hidden, yet it exists and can still be checked.
void tst_frmtokuten::window()
{
    score s;
    frmtokuten& f = *s.f;
    QCOMPARE(f.windowTitle(), QStringLiteral("ふでまる。　４年　得点"));
    QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(f.geometry(), QRect(0, 0, 1024, 768));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QCOMPARE(control<QLabel>(f, "Label1")->text(), QStringLiteral("あなたのとくてんは"));
    QCOMPARE(control<QLabel>(f, "Label3")->text(), QStringLiteral("てん"));
    QCOMPARE(control<QPushButton>(f, "cmdkekka")->text(), QStringLiteral("せいせきを見る"));
    QCOMPARE(control<QPushButton>(f, "Command1")->text(), QStringLiteral("もういちどする"));
    QCOMPARE(control<QPushButton>(f, "Command2")->text(), QStringLiteral("ちがうもんだいをする"));
    QCOMPARE(control<QPushButton>(f, "Command3")->text(), QStringLiteral("おわりにする"));
    QCOMPARE(control<QLabel>(f, "Label1")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(control<QLabel>(f, "Label2")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(control<QLabel>(f, "Label3")->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    QCOMPARE(control<QPushButton>(f, "cmdkekka")->palette().color(QPalette::Button), QColor(0, 255, 255));
    QCOMPARE(control<QPushButton>(f, "Command1")->palette().color(QPalette::Button), QColor(255, 255, 0));
    QCOMPARE(control<QPushButton>(f, "Command2")->palette().color(QPalette::Button), QColor(0, 255, 0));
    QCOMPARE(control<QPushButton>(f, "Command3")->palette().color(QPalette::Button), QColor(255, 0, 255));
    // Unfilled labels let the window's background picture show through around the text.
    for (QLabel* l : {control<QLabel>(f, "Label1"), control<QLabel>(f, "Label2"), control<QLabel>(f, "Label3")}) {
        QVERIFY(!l->autoFillBackground());
        QCOMPARE(l->alignment(), Qt::AlignCenter);
        QCOMPARE(l->font().family(), QStringLiteral("ＭＳ ゴシック"));
    }
    QVERIFY(control<QLabel>(f, "Label2")->font().bold());
    QVERIFY(!control<QLabel>(f, "Label1")->font().bold());
    QVERIFY(control<QPushButton>(f, "cmdkekka")->font().bold());
    QCOMPARE(control<QPushButton>(f, "cmdkekka")->font().pointSizeF(), 13.5);
}

// With no list of answers set, each right answer counts ten points: 7 gives 70. The rows take both
// ends of the range and one value between, so one, two and three digits are shown.
void tst_frmtokuten::points_data()
{
    QTest::addColumn<int>("seikai_su");
    QTest::addColumn<QString>("shown");
    QTest::addRow("none right") << 0 << "0";
    QTest::addRow("seven") << 7 << "70";
    QTest::addRow("all ten") << 10 << "100";
}

void tst_frmtokuten::points()
{
    QFETCH(int, seikai_su);
    // On the default display one unit is 768 / 5 = 153.6, cut to 153. The score label therefore
    // starts at x 306, one unit down, and is 306 pixels square.
    score s(seikai_su);
    QTEST(control<QLabel>(s.f, "Label2")->text(), "shown");
    // in its own column whatever the score (the ink is tested in tst_drawn_text)
    QCOMPARE(control<QLabel>(s.f, "Label2")->geometry(), QRect(2 * 153, 153, 2 * 153, 2 * 153));
}

// A height chosen so that quarter units are not whole pixels, which brings out the rounding
// between the computed layout and the widgets.
void tst_frmtokuten::layout_at_575()
{
    score s(7, true, false, QRect(0, 0, 1024, 575));
    frmtokuten& f = *s.f;
    const score_layout l = layout_score(1024, 575);
    // 575 / 5 = 115 exactly, and a fifth of that is 23.
    QCOMPARE(l.u, 115);
    QCOMPARE(l.a, 23);
    QCOMPARE(l.label2_points, 119);
    QCOMPARE(control<QLabel>(f, "Label2")->font().pointSizeF(), 119.0);
    // a quarter unit is 28.75 pixels as drawn ...
    for (const QRectF& r : {l.cmdkekka, l.command1, l.command2, l.command3}) QCOMPARE(r.height(), 28.75);
    // The column starts 3.75 units down (3.75 * 115 = 431.25), and the last button starts three
    // quarter units lower: 431.25 + 3 * 28.75 = 517.5.
    QCOMPARE(l.cmdkekka.top(), 431.25);
    QCOMPARE(l.command3.top(), 517.5);
    // ... and 29 whole pixels on screen; the tops go to the nearest pixel, 517.5 to the even 518
    const QPushButton* column[] = {control<QPushButton>(f, "cmdkekka"), control<QPushButton>(f, "Command1"), control<QPushButton>(f, "Command2"), control<QPushButton>(f, "Command3")};
    // Unrounded, the tops are 431.25, 460, 488.75 and 517.5. Rounded, they still lie 29 apart,
    // which is the height on screen, so the buttons meet without a gap or an overlap: 431 + 29 =
    // 460, 460 + 29 = 489, 489 + 29 = 518.
    const int tops[] = {431, 460, 489, 518};
    for (int k = 0; k < 4; ++k) {
        // Two units wide (230) and flush with the right edge.
        QCOMPARE(column[k]->geometry(), QRect(1024 - 230, tops[k], 230, 29));
    }
    QCOMPARE(control<QLabel>(f, "Label1")->geometry(), QRect(0, 0, 1024, 115));
    QCOMPARE(control<QLabel>(f, "Label2")->geometry(), QRect(230, 115, 230, 230));
    // One unit wide and three fifths of a unit high: 3 * 23 = 69.
    QCOMPARE(control<QLabel>(f, "Label3")->geometry(), QRect(460, 230, 115, 69));
    QCOMPARE(control<QLabel>(f, "Label1")->font().pointSizeF(), 59.0);   // 575 * 60 / 579 = 59.6
    QCOMPARE(control<QLabel>(f, "Label3")->font().pointSizeF(), 39.0);   // 575 * 40 / 579 = 39.7
    QCOMPARE(control<QPushButton>(f, "Command1")->font().pointSizeF(), 14.0); // 575 * 14 / 569 = 14.1, not 13.9 (579)
    // This caption does not follow the display height: window() finds the same 13.5 at 768, while
    // the Command1 size is scaled.
    QCOMPARE(control<QPushButton>(f, "cmdkekka")->font().pointSizeF(), 13.5);
}

// Unit and sizes follow the height and are cut, not rounded: for 768, u = 153.6 becomes 153, a =
// 153 / 5 = 30.6 becomes 30, and the button size 14 * 768 / 569 = 18.9 becomes 18. The width only
// places the button column.
void tst_frmtokuten::layout_figures_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("label_points");
    QTest::addColumn<int>("button_points");
    QTest::addRow("1024x768") << 1024 << 768 << 153 << 30 << 159 << 18;
    QTest::addRow("1920x1080") << 1920 << 1080 << 216 << 43 << 223 << 26;
    // 569 and 579 part here: 14 * 569 / 569 = 14 but 14 * 569 / 579 would be 13
    QTest::addRow("569 high") << 800 << 569 << 113 << 22 << 117 << 14;
}

// Checks the figures of layout_score first, then that a real screen on a display of that size puts
// its widgets where those figures say.
void tst_frmtokuten::layout_figures()
{
    QFETCH(int, W);
    QFETCH(int, H);
    const score_layout l = layout_score(W, H);
    QTEST(l.u, "u");
    QTEST(l.a, "a");
    QTEST(l.label2_points, "label_points");
    QTEST(l.command_points, "button_points");
    score s(5, false, false, QRect(0, 0, W, H));
    QCOMPARE(control<QPushButton>(s.f, "Command3")->geometry(), whole_pixels(l.command3));
    // Checked apart from whole_pixels, so a mistake shared by the layout and the rounding would
    // still show. At 1024x768 this is 1024 - 306 = 718.
    QCOMPARE(control<QPushButton>(s.f, "Command3")->geometry().left(), W - 2 * l.u);
    QCOMPARE(control<QLabel>(s.f, "Label3")->geometry(), whole_pixels(l.label3));
}

// With the grade table off the result is dropped, not postponed: the pending flag is cleared
// although nothing was written.
void tst_frmtokuten::grade_table_off()
{
    score s(7, false);
    frmtokuten& f = *s.f;
    QVERIFY(!control<QPushButton>(f, "cmdkekka")->isVisibleTo(&f));
    QVERIFY(!f.grade_table());
    QVERIFY(!s.t.st.kiroku_mati);
    // -1 and not 0: the shared record was not even opened.
    QCOMPARE(rows_in(s.t), int16_t(-1));
    QCOMPARE(s.t.memory.score_rows.saves, 0);
    QVERIFY(QDir(s.t.folder()).entryList(QDir::Files).isEmpty());
}

// A record that cannot be written: the pupil is told once the screen is up, and
// the grade table still shows the result.
void tst_frmtokuten::result_not_saved()
{
    score s(8, true, false, QRect(0, 0, 1024, 768), true);
    frmtokuten& f = *s.f;
    f.show();
    // Waits for the notice, which comes from the event loop after show() and not during Form_Load.
    // The exact list also proves that the pupil is told once.
    QTRY_COMPARE(s.t.ask.texts(), QStringList{fault_text(fault_notice::score_not_saved)});
    // The record was opened, but the refused write left no row in it, while the copy held by the
    // screen below has the result.
    QCOMPARE(rows_in(s.t), int16_t(0));
    QCOMPARE(f.record()->kaisu(), int16_t(1));
    QVERIFY(control<QPushButton>(f, "cmdkekka")->isVisibleTo(&f));
}

void tst_frmtokuten::grade_table_on()
{
    // Eight right answers, so the row to look for reads 80 points.
    score s(8, true);
    frmtokuten& f = *s.f;
    QVERIFY(control<QPushButton>(f, "cmdkekka")->isVisibleTo(&f));
    QVERIFY(!s.t.st.kiroku_mati);
    // recorded as the screen opened, and no grade table built for it
    QCOMPARE(rows_in(s.t), int16_t(1));
    QVERIFY(f.record());
    QCOMPARE(f.record()->kaisu(), int16_t(1));
    // Recording and showing are separate steps: the row exists before any table does, and opening
    // the table later must not add another.
    QVERIFY(!f.grade_table());
    QVERIFY(!f.findChild<QDialog*>());
    // asked for, it is built over this screen and shows that row
    f.show();
    QString points;
    // Queued before the click, as in close_when_shown, because the click blocks while the table is
    // open. The cell is read first and the table closed after it, which lets the click return.
    QTimer::singleShot(0, &f, [&f, &points] {
        // Row 0 holds the headers and column 0 the row labels, so row 1, column 5 is the points
        // cell of the first result.
        points = control<flex_grid>(f.grade_table(), "Grid1")->text(1, 5);
        f.grade_table()->close();
    });
    QTest::mouseClick(control<QPushButton>(f, "cmdkekka"), Qt::LeftButton);
    QCOMPARE(points, QStringLiteral("80点"));
    // The table is a child of the score screen and so is destroyed with it.
    QCOMPARE(f.grade_table()->parentWidget(), static_cast<QWidget*>(&f));
    // Still one row: the table shows what Form_Load recorded and does not record it again.
    QCOMPARE(rows_in(s.t), int16_t(1));
}

// Each answer of the drill goes to the answer record beside the score file,
// the learner's or everybody's, only while the grade table is in use.
void tst_frmtokuten::answers_recorded_data()
{
    QTest::addColumn<bool>("siyou");
    QTest::addColumn<QString>("learner");
    QTest::addColumn<bool>("writing");
    QTest::newRow("grade table off: nothing") << false << QString() << false;
    QTest::newRow("everybody, reading") << true << QString() << false;
    QTest::newRow("a learner, writing") << true << QStringLiteral("たろう") << true;
}

// Built without the fixture because real files are wanted: the fixture keeps records in memory,
// and here the answer record is read back from the test folder.
void tst_frmtokuten::answers_recorded()
{
    QFETCH(bool, siyou);
    QFETCH(QString, learner);
    QFETCH(bool, writing);
    test_program t;
    // Agrees with the answers made below, where two of the ten are wrong.
    t.st.seikai_su = 8;
    t.st.seiseki_siyou = siyou;
    t.st.kakimode = writing;
    t.st.kojin = !learner.isEmpty();
    t.st.namae = learner;
    t.st.naiyou = QStringLiteral("よむ,よみかき１");
    t.st.kiroku_mati = true;
    for (int i = 0; i < 10; ++i) {
        const QString kanji = QStringLiteral("字%1").arg(i);
        drill_outcome o{QStringLiteral("よみかき１.ka4"), make_problem(writing ? drill_kind::writing : drill_kind::reading,
                                                                   QStringLiteral("もんだい%1").arg(i), kanji, 1, 2),
                        i != 3 && i != 7};
        // the reading drill derives the reading into kotae
        if (!writing) o.p.kotae = QStringLiteral("よみ");
        t.st.last_drill.push_back(o);
    }
    t.nav.on_score_table = [&t](QWidget* parent, score_book& r) { return load_score_table(t.app, r, parent); };
    frmtokuten f(t.app);
    f.Form_Load();
    // Without a learner the answers go to the shared file, otherwise to the one named after the
    // learner.
    const QString record = t.path(learner.isEmpty() ? QStringLiteral("minnade.kot") : learner_answer_file_name(learner));
    // With the grade table off no file may appear at all, neither answers nor scores, so there is
    // nothing further to read.
    if (!siyou) {
        QVERIFY(QDir(t.folder()).entryList(QDir::Files).isEmpty());
        return;
    }
    const std::vector<answer_row> rows = read_answers(record);
    QCOMPARE(rows.size(), size_t(10));
    // The rows come back in the order of the drill, so index i names the same answer on both
    // sides.
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(rows[size_t(i)].kanji, QStringLiteral("字%1").arg(i));
        QCOMPARE(rows[size_t(i)].right, i != 3 && i != 7);
        QCOMPARE(rows[size_t(i)].kind, writing ? drill_kind::writing : drill_kind::reading);
        // Compared with the test program's clock, so the result does not depend on the day the
        // test runs.
        QCOMPARE(rows[size_t(i)].when.date(), t.clock.day);
    }
    // Numbers 3 and 7 were missed once each and the eight right ones are left out. With the counts
    // equal, the one asked earlier stands first.
    const std::vector<missed_kanji> missed = missed_most(rows);
    QCOMPARE(missed.size(), size_t(2));
    QCOMPARE(missed[0].kanji, QStringLiteral("字3"));
}

// Opens the table twice from the same screen and expects it to be loaded once and shown twice.
void tst_frmtokuten::grade_table_shown_again()
{
    score s(8, true);
    frmtokuten& f = *s.f;
    f.show();
    int shown = 0;
    for (int k = 1; k <= 2; ++k) {
        // Armed again on each pass, since a single-shot timer closes one opening only. Without it
        // the second click would not return.
        close_when_shown(f, &shown);
        QTest::mouseClick(control<QPushButton>(f, "cmdkekka"), Qt::LeftButton);
        QCOMPARE(shown, k);
        QVERIFY(f.grade_table());
        QVERIFY(f.isVisible());
    }
    // loaded through the navigator once, then the same table shown again
    QCOMPARE(s.t.nav.calls, QStringList{"score_table"});
    QVERIFY(!s.t.st.kiroku_mati);
    if (!grade_table_records(f)) QSKIP("the grade table screen is still a placeholder");
    QCOMPARE(rows_in(s.t), int16_t(1));
}

// The key goes to the window, not to the button, so this checks that Return reaches cmdkekka
// without a click.
void tst_frmtokuten::enter_shows_the_grade_table()
{
    score s(8, true);
    frmtokuten& f = *s.f;
    f.show();
    int shown = 0;
    close_when_shown(f, &shown);
    QTest::keyClick(&f, Qt::Key_Return);
    QCOMPARE(shown, 1);
}

// calls is the full list of requests the navigator must have received, so an extra one fails too.
// Finishing only asks for the end of the run and leaves the screen visible, hence false in the
// last row.
void tst_frmtokuten::ways_on_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("kakimode");
    QTest::addColumn<bool>("siyou");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("closed");
    QTest::addRow("once more after reading") << "Command1" << false << true << QStringList{"reading"} << true;
    QTest::addRow("once more after writing") << "Command1" << true << true << QStringList{"writing"} << true;
    // Repeating the drill must work the same when there is no grade table to close.
    QTest::addRow("once more, no grade table") << "Command1" << false << false << QStringList{"reading"} << true;
    QTest::addRow("another problem") << "Command2" << false << true << QStringList{"cover"} << true;
    QTest::addRow("finish") << "Command3" << false << true << QStringList{"end"} << false;
}

void tst_frmtokuten::ways_on()
{
    QFETCH(QString, button);
    QFETCH(bool, kakimode);
    QFETCH(bool, siyou);
    QFETCH(QStringList, calls);
    QFETCH(bool, closed);
    score s(6, siyou, kakimode);
    frmtokuten& f = *s.f;
    f.show();
    QTest::mouseClick(f.findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(s.t.nav.calls, calls);
    QCOMPARE(!f.isVisible(), closed);
    // leaving closes the grade table too, without saving it again
    if (closed) QVERIFY(!f.grade_table());
    // the set stays loaded for the drill that opens next
    QCOMPARE(s.t.st.naiyou, QStringLiteral("よむ,よみかき１"));
}

// The window's close box must end the run just as Command3 does, with exactly one request, whether
// or not the grade table is in use.
void tst_frmtokuten::close_box_ends_the_run()
{
    for (bool siyou : {false, true}) {
        score s(6, siyou);
        frmtokuten& f = *s.f;
        f.show();
        QVERIFY(f.close());
        QCOMPARE(s.t.nav.calls, QStringList{"end"});
    }
}

// The same three points are probed on both displays; a picture scaled or centred with the display
// would move under them.
void tst_frmtokuten::background_picture()
{
    // drawn at its own size at the top-left corner, whatever the display
    for (const QRect& display : {QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080)}) {
        // The score 0 keeps the ink small. On the 768 display the score label spans x 306 to 611
        // and y 153 to 458, so it covers the point (390, 200). That point shows the window colour
        // only because the label is unfilled and its single centred digit does not reach it.
        score s(0, false, false, display);
        const QImage shot = s.f->grab().toImage();
        const QColor window = s.f->palette().color(QPalette::Window);
        QVERIFY(QColor(shot.pixel(187, 160)) != window);   // the middle of the flower
        QCOMPARE(QColor(shot.pixel(390, 200)), window);     // just right of it
        QCOMPARE(QColor(shot.pixel(200, 390)), window);     // just below it
    }
}


// The four buttons end 4.75 units down. At 600 high that is 4.75 * 120 = 570, which leaves 30
// pixels for the fifth button; at 1080 it is 1026, which leaves 54. The last row covers a hidden
// cmdkekka.
void tst_frmtokuten::missed_button_below_the_four_data()
{
    QTest::addColumn<QRect>("display");
    QTest::addColumn<bool>("siyou");
    QTest::addRow("800x600") << QRect(0, 0, 800, 600) << true;
    QTest::addRow("1920x1080") << QRect(0, 0, 1920, 1080) << true;
    QTest::addRow("1024x768, no grade table") << QRect(0, 0, 1024, 768) << false;
}

// After a wrong answer the screen has a fifth button below the four; everything
// of the screen as it was, the four buttons first, is drawn to the pixel as
// without it, and the new button lies wholly on the screen below them.
void tst_frmtokuten::missed_button_below_the_four()
{
    QFETCH(QRect, display);
    QFETCH(bool, siyou);
    // The reference screen: nine right and no wrong answer listed, so the fifth button is hidden.
    score plain(9, siyou, false, display);
    QVERIFY(!control<QPushButton>(plain.f, "cmdmatigai")->isVisibleTo(plain.f.get()));
    plain.t.st.last_drill = {{QStringLiteral("a.ka4"), {}, true}};

    test_program t;
    t.screen.rect = display;
    t.st.seikai_su = 9;
    t.st.seiseki_siyou = siyou;
    t.st.naiyou = QStringLiteral("よむ,よみかき１");
    t.st.kiroku_mati = true;
    // Ten answers with one wrong agree with the nine right above, so both screens show the same
    // score and the pictures can differ only by the button. The list has to be set before
    // Form_Load.
    t.st.last_drill.assign(10, {QStringLiteral("a.ka4"), {}, true});
    t.st.last_drill[4].right = false;
    frmtokuten missed(t.app);
    missed.Form_Load();
    QPushButton* redo = control<QPushButton>(missed, "cmdmatigai");
    QVERIFY(redo->isVisibleTo(&missed));

    const QImage before = plain.f->grab().toImage();
    const QImage after = missed.grab().toImage();
    QCOMPARE(after.size(), before.size());
    const QRect added = redo->geometry();
    QVERIFY(missed.rect().contains(added));
    const QRect last = control<QPushButton>(missed, "Command3")->geometry();
    QCOMPARE(added.left(), last.left());
    QCOMPARE(added.width(), last.width());
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below it.
    // Touching is allowed, overlapping is not.
    QVERIFY(added.top() >= last.bottom() + 1);
    int differ = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            // Outside the new button a single changed pixel ends the test; inside it the changes
            // are counted.
            const bool same = before.pixel(x, y) == after.pixel(x, y);
            if (!added.contains(x, y) && !same) QFAIL(qPrintable(QStringLiteral("pixel %1,%2 changed").arg(x).arg(y)));
            differ += same ? 0 : 1;
        }
    // More than half of the button's area must have changed, which proves that it was painted and
    // not merely given a place.
    QVERIFY(differ > added.width() * added.height() / 2);
    for (const char* name : {"cmdkekka", "Command1", "Command2", "Command3"})
        QCOMPARE(control<QPushButton>(missed, name)->geometry(), control<QPushButton>(plain.f, name)->geometry());
    // its caption whole within it
    const QFontMetricsF m(redo->font());
    // The caption must leave at least 8 pixels of the button's width free.
    QVERIFY(m.horizontalAdvance(redo->text()) <= added.width() - 8);
    // In the tab order the new button follows Command3, matching its place below it.
    QCOMPARE(control<QPushButton>(missed, "Command3")->nextInFocusChain(), static_cast<QWidget*>(redo));
}

// The test class is declared in this .cpp, so the moc output has to be included here for its
// Q_OBJECT code to be compiled.
FUDEMARU_TEST_MAIN(tst_frmtokuten)
#include "tst_frmtokuten.moc"
