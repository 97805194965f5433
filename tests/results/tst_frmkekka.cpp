/*
 * Drives the score table frmkekka the way a pupil would, then compares its controls, the message
 * boxes it raised and the exact bytes of its record file with the expected ones. Each test builds
 * its own test_program, so no folder, clock or scripted answer carries over to the next test.
 * finish_drill makes a table with kiroku_mati raised, the state in which loading adds a result and
 * saves it, and run_modal shows a table and acts on it from inside its event loop. score_bytes
 * gives the file a test expects, and grid_row reads back what the table displays. Form_Load is
 * called before the controls are read or the table is shown.
 */
#include "platform/fault_notice.h"
#include "results/frmkekka.h"
#include "platform/grid.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

namespace {
using row = QStringList;

// One expected row: name, day, grade, drill and points, in the order the table stores and shows
// them. The default day 26/12/01 keeps these rows apart from those the table adds itself, which
// carry the day of the test clock.
row result(const QString& name, const QString& grade = "１年", const QString& points = "80点")
{
    return {name, "26/12/01", grade, "よむ,よみかき１", points};
}

// Builds a record file as the table writes it: a bare count line, then each field in quotes on a
// line of its own, with CR LF ends. One row gives "1" and five quoted lines; no rows give just
// "0". The count comes from the rows, so a test that needs a wrong count patches the bytes
// afterwards.
QByteArray score_bytes(const std::vector<row>& rows)
{
    QByteArray b = QByteArray::number(qsizetype(rows.size())) + "\r\n";
    for (const row& r : rows)
        for (const QString& f : r) b += '"' + sjis(f) + "\"\r\n";
    return b;
}

// Rows named n0, n1 and so on that are otherwise alike, for tests where the number of results
// matters and not their content.
std::vector<row> many(int n)
{
    std::vector<row> rows;
    for (int i = 0; i < n; ++i) rows.push_back(result(QString("n%1").arg(i)));
    return rows;
}

// What the score screen does when a drill has finished: the table loaded
// hidden while kiroku_mati is raised, kept until the screen is left.
std::unique_ptr<frmkekka> finish_drill(test_program& t, int16_t seikai_su, QWidget* score_screen)
{
    // The points cell is ten times this number: 8 becomes "80点", and 0 still makes a row, with
    // "0点".
    t.st.seikai_su = seikai_su;
    t.st.kiroku_mati = true;
    auto f = std::make_unique<frmkekka>(t.app, score_screen);
    f->Form_Load();
    // Lowered before the table is ever shown, since the raised flag is what asks for a new row. A
    // later showing is expected to add nothing.
    t.st.kiroku_mati = false;
    return f;
}

// Shows the table modally; `inside` runs once it is up, then the close box closes it if still open.
int run_modal(frmkekka& f, const std::function<void()>& inside)
{
    // Queued before exec() and fired by the loop that exec() starts; without it the call would
    // wait for a user. A failing check in `inside` leaves just that function, so the close below
    // still runs and the loop ends. The dialog is the timer's context object, so the callback is
    // dropped if the dialog goes first.
    QTimer::singleShot(30, &f, [&f, inside] {
        if (inside) inside();
        // If `inside` has already ended the dialog, with OK for example, this is skipped and the
        // Accepted result stands. Otherwise close() leaves Rejected, and tests tell the two
        // endings apart by that.
        if (f.isVisible()) f.close();
    });
    return f.exec();
}

// Row 0 is the heading and column 0 holds the run label, so k counts results from 1 and the five
// cells read start at column 1. Element 0 of the answer is the name and element 4 the points.
row grid_row(const frmkekka& f, int k)
{
    row r;
    for (int c = 1; c <= 5; ++c) r << control<flex_grid>(f, "Grid1")->text(k, c);
    return r;
}
}

// QtTest calls the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it supplies the rows for the slot of the same name, which then runs once
// per row.
class tst_frmkekka : public QObject {
    Q_OBJECT
private slots:
    void layout_and_look();
    void fresh_shared_record_and_one_drill();
    void named_learner_writes_only_their_file();
    void ok_from_the_cover_screen_renames_the_newest();
    void grade_is_carried_to_the_next_result();
    void shown_again_adds_nothing_and_drops_unsaved_edits();
    void full_record_then_erase();
    void erase_asks_and_takes_only_the_current_record();
    void help_message();
    void menu_shortcuts_win_in_the_name_box_data();
    void menu_shortcuts_win_in_the_name_box();
    void damaged_file_keeps_its_copy_data();
    void damaged_file_keeps_its_copy();
    void a_record_that_refuses_writes();
};

// The table is loaded over an empty folder and never shown, so everything compared here is the
// work of the constructor and Form_Load.
void tst_frmkekka::layout_and_look()
{
    test_program t;
    frmkekka f(t.app);
    f.Form_Load();
    QCOMPARE(f.windowTitle(), QStringLiteral("ふでまる　４ねん　せいせきだよ"));
    QCOMPARE(f.size(), QSize(640, 480));
    // Centred on a 1024 x 768 display: x is (1024 - 640) / 2 = 192 and y is (768 - 480) / 2 = 144.
    QCOMPARE(f.pos(), QPoint((1024 - 640) / 2, (768 - 480) / 2));
    QCOMPARE(control<flex_grid>(f, "Grid1")->geometry(), QRect(30, 80, 580, 260));
    QCOMPARE(control<QPushButton>(f, "cmdok")->geometry(), QRect(400, 350, 100, 40));
    QCOMPARE(control<QPushButton>(f, "cmdkesu")->geometry(), QRect(250, 350, 100, 40));
    QCOMPARE(control<QLineEdit>(f, "txtnamae")->geometry(), QRect(300, 20, 150, 20));
    QCOMPARE(control<QLabel>(f, "lblnamae")->text(), QStringLiteral("あなたの名前をかいてね。"));
    QVERIFY(control<QPushButton>(f, "cmdok")->isDefault());
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(control<QPushButton>(f, "op1", i)->objectName(), QString("op1(%1)").arg(i));
        QCOMPARE(control<QPushButton>(f, "op1", i)->geometry(), QRect(50 + 50 * i, 50, 50, 20));
        // isHidden() and not isVisible(): children of a dialog that has not been shown are never
        // visible, but they count as hidden only when they were hidden explicitly.
        QVERIFY(!control<QPushButton>(f, "op1", i)->isHidden());
    }
    QCOMPARE(control<QPushButton>(f, "op1", 0)->text(), QStringLiteral("１年"));
    QCOMPARE(control<QPushButton>(f, "op1", 5)->text(), QStringLiteral("６年"));
    QVERIFY(control<QPushButton>(f, "op1", 0)->isChecked());
    QCOMPARE(f.gakunen, QStringLiteral("１年"));
    // The rows are the heading, runs 1 to 101 and two more beyond them. Run 101 has a label
    // although a record saves 100 results, because a result that no longer fits is still displayed
    // there.
    QCOMPARE(control<flex_grid>(f, "Grid1")->rows(), 104);
    QCOMPARE(control<flex_grid>(f, "Grid1")->cols(), 6);
    QCOMPARE(control<flex_grid>(f, "Grid1")->text(1, 0), QStringLiteral("1回目"));
    QCOMPARE(control<flex_grid>(f, "Grid1")->text(101, 0), QStringLiteral("101回目"));
    QCOMPARE(control<flex_grid>(f, "Grid1")->text(102, 0), QString());
    QCOMPARE(control<flex_grid>(f, "Grid1")->text(0, 5), QStringLiteral("得　点   "));
    QCOMPARE(control<QAction>(f, "mnukesu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QCOMPARE(control<QAction>(f, "mnuend")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(f.kaisu, int16_t(0));
    // a missing file is an empty record and is not created by looking
    QVERIFY(!QFile::exists(t.path("minnade.dat")));
}

// Follows one result to the file twice: first without a name, saved while the table is still
// hidden, then again after the pupil has typed a name. Because of the first save the result does
// not depend on the pupil pressing OK.
void tst_frmkekka::fresh_shared_record_and_one_drill()
{
    test_program t;
    t.st.naiyou = "よむ,よみかき１";
    // The day cell has two digits for each part, so 5 January 2027 has to come out as 27/01/05
    // with both zeros kept.
    t.clock.day = QDate(2027, 1, 5);
    QWidget score_screen;
    auto f = finish_drill(t, 8, &score_screen);
    const row expected{"", "27/01/05", "１年", "よむ,よみかき１", "80点"};
    QCOMPARE(t.read_bytes("minnade.dat"), score_bytes({expected}));
    QCOMPARE(grid_row(*f, 1), expected);
    QCOMPARE(f->kaisu, int16_t(1));
    QCOMPARE(control<QLineEdit>(f, "txtnamae")->text(), QString());
    QVERIFY(!f->isVisible());

    run_modal(*f, [&] {
        QVERIFY(t.ask.shown.empty());
        control<QLineEdit>(f, "txtnamae")->setText("たろう");
        // Enter in the name box reaches OK because cmdok is the default button of the dialog.
        QTest::keyClick(control<QLineEdit>(f, "txtnamae"), Qt::Key_Return);
    });
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(grid_row(*f, 1)[0], QStringLiteral("たろう"));
    // The count is still 1: OK rewrote the stored row with the name and did not append another.
    QCOMPARE(t.read_bytes("minnade.dat"), score_bytes({{"たろう", "27/01/05", "１年", "よむ,よみかき１", "80点"}}));
}

void tst_frmkekka::named_learner_writes_only_their_file()
{
    test_program t;
    const QByteArray shared = score_bytes({result("")});
    t.write_bytes("minnade.dat", shared);
    // A count with blanks around it is what the learner screen writes for a new learner. The table
    // has to read it as no results, and it writes the bare form when it saves.
    t.write_bytes("k4はなこ.dat", " 0 \r\n");
    t.write_bytes("k4たろう.dat", score_bytes({result("たろう")}));
    t.st.kojin = true;
    t.st.namae = "はなこ";
    t.st.naiyou = "かく,よみかき２";
    QWidget score_screen;
    // The passes give seikai_su 10 and then 0, so the second table must append "0点" after the
    // "100点" the first one saved.
    for (int16_t points : {10, 0}) {
        auto f = finish_drill(t, points / 10 == 1 ? 10 : 0, &score_screen);
        QCOMPARE(control<QLineEdit>(f, "txtnamae")->text(), QStringLiteral("はなこ"));
    }
    QCOMPARE(t.read_bytes("k4はなこ.dat"),
             score_bytes({{"はなこ", "26/12/20", "１年", "かく,よみかき２", "100点"},
                          {"はなこ", "26/12/20", "１年", "かく,よみかき２", "0点"}}));
    // The shared record and the other learner's file are compared byte for byte, so even a rewrite
    // in another format would show up.
    QCOMPARE(t.read_bytes("minnade.dat"), shared);
    QCOMPARE(t.read_bytes("k4たろう.dat"), score_bytes({result("たろう")}));
}

void tst_frmkekka::ok_from_the_cover_screen_renames_the_newest()
{
    test_program t;
    t.write_bytes("minnade.dat", score_bytes({result("あき"), result("ふゆ", "２年")}));
    // With the flag down Form_Load adds no row. The name box and the grade buttons then take their
    // values from the last stored row, which is the newest result.
    t.st.kiroku_mati = false;
    frmkekka f(t.app);
    f.Form_Load();
    QCOMPARE(control<QLineEdit>(f, "txtnamae")->text(), QStringLiteral("ふゆ"));
    QVERIFY(control<QPushButton>(f, "op1", 1)->isChecked());
    run_modal(f, [&] {
        control<QLineEdit>(f, "txtnamae")->setText("なつ");
        QTest::mouseClick(control<QPushButton>(f, "op1", 3), Qt::LeftButton);
        QCOMPARE(f.gakunen, QStringLiteral("４年"));
        QTest::mouseClick(control<QPushButton>(f, "cmdok"), Qt::LeftButton);
    });
    QCOMPARE(f.result(), int(QDialog::Accepted));
    // OK changed the name and grade of the last row and kept its day, drill and points; the row
    // before it is untouched.
    QCOMPARE(t.read_bytes("minnade.dat"), score_bytes({result("あき"), result("なつ", "４年")}));
    QVERIFY(t.ask.shown.empty());

    // the close box drops a change
    frmkekka g(t.app);
    g.Form_Load();
    run_modal(g, [&] { control<QLineEdit>(g, "txtnamae")->setText("はる"); });
    QCOMPARE(g.result(), int(QDialog::Rejected));
    QCOMPARE(t.read_bytes("minnade.dat"), score_bytes({result("あき"), result("なつ", "４年")}));
}

void tst_frmkekka::grade_is_carried_to_the_next_result()
{
    test_program t;
    t.st.naiyou = "よむ,よみかき１";
    QWidget score_screen;
    {
        auto f = finish_drill(t, 5, &score_screen);
        run_modal(*f, [&] {
            // The buttons are indexed from 0, so index 3 is "４年".
            QTest::mouseClick(control<QPushButton>(f, "op1", 3), Qt::LeftButton);
            f->cmdok_Click();
        });
    }
    // A new row takes its grade from the last stored one. The first table saved "４年" at OK, so
    // this one starts with that button checked and writes the same grade.
    auto f = finish_drill(t, 7, &score_screen);
    QVERIFY(control<QPushButton>(f, "op1", 3)->isChecked());
    QCOMPARE(f->gakunen, QStringLiteral("４年"));
    QCOMPARE(t.read_bytes("minnade.dat"), score_bytes({{"", "26/12/20", "４年", "よむ,よみかき１", "50点"},
                                                        {"", "26/12/20", "４年", "よむ,よみかき１", "70点"}}));
    // a grade no button has (edited by hand) starts from the first button
    t.write_bytes("minnade.dat", score_bytes({result("", "７年")}));
    // "７年" matches none of the six buttons, so the choice falls back to index 0 and the row added
    // below the edited one gets "１年".
    auto g = finish_drill(t, 1, &score_screen);
    QVERIFY(control<QPushButton>(g, "op1", 0)->isChecked());
    QCOMPARE(grid_row(*g, 2)[2], QStringLiteral("１年"));
}

void tst_frmkekka::shown_again_adds_nothing_and_drops_unsaved_edits()
{
    test_program t;
    t.st.naiyou = "よむ,よみかき１";
    QWidget score_screen;
    auto f = finish_drill(t, 3, &score_screen);
    const QByteArray saved = t.read_bytes("minnade.dat");
    QCOMPARE(saved, score_bytes({{"", "26/12/20", "１年", "よむ,よみかき１", "30点"}}));
    // looked at, a name typed, closed by the close box
    run_modal(*f, [&] {
        control<QLineEdit>(f, "txtnamae")->setText("じろう");
        QTest::mouseClick(control<QPushButton>(f, "op1", 2), Qt::LeftButton);
    });
    run_modal(*f, [&] {
        // Showing the table fills its controls from the stored rows again, so the name and the
        // third grade from the first showing are gone. The count stays at 1 because finish_drill
        // has lowered the flag.
        QCOMPARE(control<QLineEdit>(f, "txtnamae")->text(), QString());
        QVERIFY(control<QPushButton>(f, "op1", 0)->isChecked());
        QCOMPARE(f->kaisu, int16_t(1));
        QCOMPARE(control<flex_grid>(f, "Grid1")->text(2, 5), QString());
        QTest::mouseClick(control<QPushButton>(f, "cmdok"), Qt::LeftButton);
    });
    QCOMPARE(t.read_bytes("minnade.dat"), saved);
    // and once more after OK
    run_modal(*f, [&] { QCOMPARE(f->kaisu, int16_t(1)); });
    QCOMPARE(t.read_bytes("minnade.dat"), saved);
    QVERIFY(t.ask.shown.empty());
}

void tst_frmkekka::full_record_then_erase()
{
    test_program t;
    t.st.naiyou = "よむ,よみかき３";
    QWidget score_screen;
    // 99 stored results leave room for exactly one more: the first drill brings the record to 100
    // and the next one finds it full.
    t.write_bytes("minnade.dat", score_bytes(many(99)));
    finish_drill(t, 10, &score_screen);
    QVERIFY(t.read_bytes("minnade.dat").startsWith("100\r\n"));
    const QByteArray full = t.read_bytes("minnade.dat");

    auto f = finish_drill(t, 9, &score_screen);
    // The result that did not fit still counts in the table and gets row 101, while the file below
    // keeps its 100 rows unchanged.
    QCOMPARE(f->kaisu, int16_t(101));
    QCOMPARE(control<flex_grid>(f, "Grid1")->text(101, 0), QStringLiteral("101回目"));
    QCOMPARE(grid_row(*f, 101), (row{"", "26/12/20", "１年", "よむ,よみかき３", "90点"}));
    QCOMPARE(t.read_bytes("minnade.dat"), full);
    QVERIFY(t.ask.shown.empty());
    // each showing tells the pupil; OK saves nothing
    run_modal(*f, [&] { f->cmdok_Click(); });
    run_modal(*f, [&] { QCOMPARE(grid_row(*f, 101)[4], QStringLiteral("90点")); });
    // Two showings give two messages. Loading the hidden table gave none, as the empty list before
    // the first showing confirms.
    QCOMPARE(t.ask.texts(), QStringList(2, "これ以上成績を保存できません。\r今までの成績を消してね。"));
    QCOMPARE(t.ask.shown[0].title, QStringLiteral("いっぱいだよ"));
    QCOMPARE(t.read_bytes("minnade.dat"), full);
    QCOMPARE(control<flex_grid>(f, "Grid1")->text(102, 1), QString());

    // erased from the shown table
    t.ask.shown.clear();
    t.ask.script = {answer::yes};
    run_modal(*f, [&] { QTest::mouseClick(control<QPushButton>(f, "cmdkesu"), Qt::LeftButton); });
    // Showing the full table raises its own message first, so the question about erasing is the
    // last one and not the first.
    QCOMPARE(t.ask.texts().back(), QStringLiteral("成績を消していいですか。"));
    QCOMPARE(t.ask.shown.back().title, QStringLiteral("ペンギンノート"));
    QCOMPARE(t.read_bytes("minnade.dat"), QByteArray("0\r\n"));
    QCOMPARE(f->kaisu, int16_t(0));
    // shown again afterwards it is empty
    run_modal(*f, [&] { QCOMPARE(control<flex_grid>(f, "Grid1")->text(1, 5), QString()); });
    f.reset();

    // The emptied record starts again at run 1, and with no earlier row to take a grade from the
    // first button's "１年" is used.
    finish_drill(t, 4, &score_screen);
    QCOMPARE(t.read_bytes("minnade.dat"), score_bytes({{"", "26/12/20", "１年", "よむ,よみかき３", "40点"}}));
}

void tst_frmkekka::erase_asks_and_takes_only_the_current_record()
{
    test_program t;
    const QByteArray shared = score_bytes({result("")});
    const QByteArray other = score_bytes({result("たろう")});
    t.write_bytes("minnade.dat", shared);
    t.write_bytes("k4たろう.dat", other);
    t.write_bytes("k4はなこ.dat", score_bytes({result("はなこ"), result("はなこ")}));
    t.st.kojin = true;
    t.st.namae = "はなこ";
    t.st.kiroku_mati = true;  // stale: the cover screen lowers it before opening
    frmkekka f(t.app);
    // Lowered between the constructor and Form_Load. The count of 2 further down shows that a flag
    // raised during construction adds no row.
    t.st.kiroku_mati = false;
    f.Form_Load();
    t.ask.script = {answer::no};
    control<QAction>(f, "mnukesu")->trigger();
    QCOMPARE(t.read_bytes("k4はなこ.dat"), score_bytes({result("はなこ"), result("はなこ")}));
    QCOMPARE(f.kaisu, int16_t(2));
    // Raised again to check that an erase also lowers the flag, so that the erased table does not
    // gain a row from a result still waiting.
    t.st.kiroku_mati = true;
    t.ask.script = {answer::yes};
    control<QAction>(f, "mnukesu")->trigger();
    QVERIFY(!t.st.kiroku_mati);
    QCOMPARE(t.read_bytes("k4はなこ.dat"), QByteArray("0\r\n"));
    QCOMPARE(t.read_bytes("minnade.dat"), shared);
    QCOMPARE(t.read_bytes("k4たろう.dat"), other);
    QCOMPARE(t.ask.shown.size(), size_t(2));
    QCOMPARE(t.ask.shown[1].kind, buttons::yes_no);

    // the menu's shortcut asks the same question; No leaves the table open
    frmkekka g(t.app);
    g.Form_Load();
    t.ask.script = {answer::no};
    run_modal(g, [&] {
        // Qt hands a shortcut to the active window, so the key must not be sent before the dialog
        // has become active.
        QVERIFY(QTest::qWaitForWindowActive(&g));
        QTest::keyClick(control<flex_grid>(g, "Grid1"), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(g.isVisible());
    });
    // Third in the list because the two questions of the first table, answered no and yes, are
    // still recorded.
    QCOMPARE(t.ask.shown.size(), size_t(3));
    QCOMPARE(t.ask.shown[2].text, QStringLiteral("成績を消していいですか。"));
    QVERIFY(t.ask.script.empty());
    QCOMPARE(g.result(), int(QDialog::Rejected));
}

void tst_frmkekka::help_message()
{
    test_program t;
    frmkekka f(t.app);
    f.Form_Load();
    control<QAction>(f, "mnuhelp")->trigger();
    QCOMPARE(t.ask.texts(), QStringList{"成績は１００回まで記録できます\r成績を部分的に消すことはできません。"});
    QCOMPARE(t.ask.shown[0].title, QStringLiteral("成績について"));
    QCOMPARE(t.ask.shown[0].kind, buttons::ok);
}

void tst_frmkekka::menu_shortcuts_win_in_the_name_box_data()
{
    QTest::addColumn<int>("key");
    // Lists the boxes expected, and also tells the test whether to script an answer: a key that
    // asks nothing gets none.
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("closed_as");
    QTest::addColumn<QByteArray>("file");  // minnade.dat afterwards
    QTest::addRow("Ctrl+X: おわる, the OK steps") << int(Qt::Key_X) << QStringList() << int(QDialog::Accepted)
                                              << score_bytes({result("あき"), result("なつ")});
    // Accepted here means that a successful erase closes the table by itself; the close in
    // run_modal would have left Rejected.
    QTest::addRow("Ctrl+K: せいせきをけす") << int(Qt::Key_K) << QStringList{"成績を消していいですか。"}
                                      << int(QDialog::Accepted) << QByteArray("0\r\n");
}

void tst_frmkekka::menu_shortcuts_win_in_the_name_box()
{
    QFETCH(int, key);
    QFETCH(QStringList, asked);
    QFETCH(int, closed_as);
    QFETCH(QByteArray, file);
    test_program t;
    t.write_bytes("minnade.dat", score_bytes({result("あき"), result("ふゆ")}));
    if (!asked.isEmpty()) t.ask.script = {answer::yes};
    frmkekka f(t.app);
    f.Form_Load();
    QString left_in_box;
    run_modal(f, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&f));
        control<QLineEdit>(f, "txtnamae")->setFocus();
        control<QLineEdit>(f, "txtnamae")->setText("なつ");
        // With the whole text selected, a line edit that treated Ctrl+X as its own cut would leave
        // the box empty, and the comparison at the end would fail.
        control<QLineEdit>(f, "txtnamae")->selectAll();
        QTest::keyClick(control<QLineEdit>(f, "txtnamae"), Qt::Key(key), Qt::ControlModifier);
        left_in_box = control<QLineEdit>(f, "txtnamae")->text();
    });
    QCOMPARE(t.ask.texts(), asked);
    QCOMPARE(f.result(), closed_as);
    QCOMPARE(t.read_bytes("minnade.dat"), file);
    // the box did not take the key for itself (cut, or delete to the end)
    QCOMPARE(left_in_box, QStringLiteral("なつ"));
}

void tst_frmkekka::damaged_file_keeps_its_copy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows_read");
    QTest::addColumn<bool>("saved");  // the new result could be saved
    const QByteArray two = score_bytes({result("a"), result("b")});
    // Swapping the first digit turns the count 2 into 3 while two rows follow. Both are kept, and
    // the new result becomes the third.
    QTest::addRow("fewer results than the count") << QByteArray("3" + two.mid(1)) << 2 << true;
    // The last field takes 8 bytes: two quotes, two digits, two bytes for 点 and CR LF. Without it
    // the second result has four of its five fields and is dropped as a whole.
    QTest::addRow("cut in the middle of a result") << two.left(two.size() - 8) << 1 << true;
    QTest::addRow("more results than the count") << QByteArray("1" + two.mid(1)) << 1 << true;
    QTest::addRow("count below zero") << QByteArray("-2\r\n") << 0 << true;
    // 70000 is above 65535, the largest number 16 bits hold. The count is rejected and not cut
    // down to some smaller value.
    QTest::addRow("count past a word") << QByteArray("70000\r\n") << 0 << true;
    // 0xFF cannot be decoded, but all five fields are present. The result therefore counts as
    // read, and the file is still treated as damaged.
    QTest::addRow("bytes not of the code page") << QByteArray("1\r\n\"\xFF\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n\"e\"\r\n")
                                                << 1 << true;
    QByteArray big = score_bytes(many(104));
    big.replace(0, 3, "200");
    // The count 104 is patched to 200. Of the 104 grid rows one is the heading, so reading stops
    // at 103 results; that is past the 100 a record saves, and the new result is not written.
    QTest::addRow("count above the table") << big << 103 << false;
    QTest::addRow("empty file") << QByteArray() << 0 << true;
}

void tst_frmkekka::damaged_file_keeps_its_copy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows_read);
    QFETCH(bool, saved);
    test_program t;
    t.st.naiyou = "よむ,よみかき１";
    t.write_bytes("minnade.dat", bytes);
    QWidget score_screen;
    auto f = finish_drill(t, 6, &score_screen);
    // When the new result could not be saved here it gets no row either, so the count stays at the
    // 103 rows read.
    QCOMPARE(f->kaisu, int16_t(saved ? rows_read + 1 : rows_read));
    if (!saved) {
        // nothing was replaced, so nothing needed keeping yet
        QCOMPARE(t.read_bytes("minnade.dat"), bytes);
        QVERIFY(!QFile::exists(t.path("minnade.dat.damaged")));
        // Erasing is the first write to this file, so the copy of the damaged bytes is expected
        // only after it.
        t.ask.script = {answer::yes};
        f->cmdkesu_Click();
        QCOMPARE(t.read_bytes("minnade.dat"), QByteArray("0\r\n"));
    } else {
        QVERIFY(t.read_bytes("minnade.dat").startsWith(QByteArray::number(rows_read + 1) + "\r\n"));
        QCOMPARE(grid_row(*f, rows_read + 1)[4], QStringLiteral("60点"));
        // the second save of the same table keeps no second copy
        run_modal(*f, [&] { f->cmdok_Click(); });
    }
    QCOMPARE(t.read_bytes("minnade.dat.damaged"), bytes);
    QVERIFY(!QFile::exists(t.path("minnade.dat.damaged2")));

    // a later damage keeps its own copy beside the first
    t.write_bytes("minnade.dat", "5\r\n");
    // A count of 5 with nothing behind it reads as no results, so this drill writes a record of
    // one.
    finish_drill(t, 1, &score_screen);
    QCOMPARE(t.read_bytes("minnade.dat.damaged"), bytes);
    QCOMPARE(t.read_bytes("minnade.dat.damaged2"), QByteArray("5\r\n"));
    QVERIFY(t.read_bytes("minnade.dat").startsWith("1\r\n"));
}

// Over the records in memory: a hand-edited result shows as it was written, the
// newest takes the name and grade at OK; a record that refuses writes is told,
// and a refused erase leaves the table as it was.
void tst_frmkekka::a_record_that_refuses_writes()
{
    test_program t;
    t.keep_in_memory();
    // A reference into the store the table itself writes to, so each save shows up in `kept`
    // without reading anything again.
    std::vector<score_row>& kept = t.memory.score_rows.of(memory_scores::shared);
    // Written unlike the table's own rows on purpose: a four-digit year, a one-digit day, an extra
    // character after the grade and full-width digits in the points. Loading must not tidy any of
    // it.
    kept.emplace_back("あき", "2026/12/1", "４年生", "よむ,よみかき１", "８０点");
    kept.emplace_back("ふゆ", "26/12/02", "２年", "かく,よみかき２", "90点");
    frmkekka f(t.app);
    f.Form_Load();
    QCOMPARE(grid_row(f, 1), (row{"あき", "2026/12/1", "４年生", "よむ,よみかき１", "８０点"}));
    QCOMPARE(control<QLineEdit>(f, "txtnamae")->text(), QStringLiteral("ふゆ"));
    run_modal(f, [&] {
        control<QLineEdit>(f, "txtnamae")->setText("なつ");
        QTest::mouseClick(control<QPushButton>(f, "op1", 3), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(f, "cmdok"), Qt::LeftButton);
    });
    QCOMPARE(kept.back().cells(), (std::array<QString, 5>{"なつ", "26/12/02", "４年", "かく,よみかき２", "90点"}));
    QCOMPARE(kept.front().grade_cell(), QStringLiteral("４年生"));
    QVERIFY(t.ask.shown.empty());

    t.memory.score_rows.refuse_writes = true;
    frmkekka g(t.app);
    g.Form_Load();
    // One answer is enough: the erase is the one question here, and the two fault messages are
    // notices.
    t.ask.script = {answer::yes};
    run_modal(g, [&] {
        control<QLineEdit>(g, "txtnamae")->setText("はる");
        QTest::mouseClick(control<QPushButton>(g, "cmdkesu"), Qt::LeftButton);
        // A refused erase leaves the table open, unlike a successful one, which is why OK can
        // still be pressed next.
        QVERIFY(g.isVisible());
        QTest::mouseClick(control<QPushButton>(g, "cmdok"), Qt::LeftButton);
    });
    // the table is hidden when it is told it was not saved: the box comes once it is gone
    QTRY_COMPARE(t.ask.texts(), (QStringList{QStringLiteral("成績を消していいですか。"),
                                             fault_text(fault_notice::score_not_erased),
                                             fault_text(fault_notice::score_not_saved)}));
    QCOMPARE(kept.size(), size_t(2));
    // The typed "はる" did not get into the store: the refused save left the name from the first
    // table.
    QCOMPARE(kept.back().name, QStringLiteral("なつ"));
    QVERIFY(QDir(t.folder()).entryList(QDir::Files).isEmpty());
}

FUDEMARU_TEST_MAIN(tst_frmkekka)
#include "tst_frmkekka.moc"
