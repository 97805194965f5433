// The screen that comes next is built ahead while the pupil works: it stays
// hidden and records nothing until it is opened, the opened screen is that
// one, and leaving for the cover or ending the run frees it.
#include "core/score_file.h"
#include "cover/frmhyosi.h"
#include "reading/frmkanjiy1.h"
#include "results/frmtokuten.h"
#include "support/controls.h"
#include "support/real_screens.h"
#include "support/test_main.h"
#include "writing/frmshosha.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// longer than the program's pause before it builds ahead, with the time a
// sanitizer build takes to build the screen
void look_at_screen() { QTest::qWait(int(3 * real_settle_delay.count())); }

// From the cover, the drill of the one bundled set
void start_drill(bool writing)
{
    frmhyosi* cover = shown_screen<frmhyosi>();
    QVERIFY(cover);
    control<QAbstractButton>(cover, writing ? "opkaki" : "opyomi")->click();
    control<QListWidget>(cover, "File1")->setCurrentRow(0);
    control<QAbstractButton>(cover, "cmdok")->click();
    settle();
}

// Ten rounds of check, mark right, next. With every question marked right the score label reads
// 100, which the tests compare.
void finish_writing_drill(frmshosha* drill, test_program& prog)
{
    // Assigning replaces the whole script, so exactly one question is allowed for. A second one
    // would find the script empty and fail the test, and an answer left over fails it when the
    // fake prompts are destroyed.
    prog.ask.script = {answer::no};  // "今までの答えを見ますか"
    for (int q = 0; q < 10; ++q) {
        control<QAbstractButton>(drill, "cmdtasikame")->click();
        control<QAbstractButton>(drill, "cmdmaru")->click();
        control<QAbstractButton>(drill, "cmdtugi")->click();
    }
    settle();
}

// seven right, three wrong
void finish_reading_drill(QPointer<frmkanjiy1> drill)
{
    for (int q = 0; q < 10; ++q) {
        // The QPointer turns null if the drill is deleted, so a drill that ends too early fails
        // here instead of being called through a dead pointer.
        QVERIFY(drill);
        // Questions 0 to 6 get the right reading and 7 to 9 the wrong one: 7 of 10, the "70" the
        // score screen must show.
        control<QLineEdit>(drill, "txtkana")->setText(q < 7 ? QStringLiteral("かわ") : QStringLiteral("かは"));
        control<QPushButton>(drill, "cmdtasikame")->click();
        // Marking goes on in the event loop, so events are pumped until it is over. The pointer is
        // tested before each use because the last answer may hide or delete the drill, and 100
        // passes is the limit so that a stuck marking cannot hang the run.
        for (int spin = 0; spin < 100 && drill && drill->isVisible() && drill->marking(); ++spin)
            QCoreApplication::processEvents();
    }
    settle();
}
}

// Each test runs a real_program of its own with one fixture set and works it through named
// controls. The spare screen is held in a QPointer, which turns null when the screen is deleted,
// so freeing can be told from mere hiding.
class tst_spare_screens : public QObject {
    Q_OBJECT
private slots:
    void next_screens_are_built_ahead();
    void the_reading_drill_again_too();
    void the_cover_builds_the_chosen_drill();
    void a_quick_pupil_gets_new_screens();
};

// One long run: drill, score, drill again, score, cover, drill, end of run. The rows in the score
// file go from -1 to 1 to 2 and then stay, as only finished drills may add one.
void tst_spare_screens::next_screens_are_built_ahead()
{
    real_program r;
    r.prog.st.seiseki_siyou = true;
    r.prog.add_fixture(QStringLiteral("おなじよみ.ka4"));
    const QString scores = r.prog.path(shared_score_file_name);

    r.nav.open_cover();
    settle();
    start_drill(true);
    frmshosha* drill = shown_screen<frmshosha>();
    QVERIFY(drill);
    // settle() must be shorter than the pause before building ahead, or a spare would already be
    // here.
    QVERIFY(!r.nav.spare_screen());

    look_at_screen();
    // The cast gives null both when there is no spare and when the spare is another kind of
    // screen, so one check covers both.
    QPointer<frmtokuten> spare_score = qobject_cast<frmtokuten*>(r.nav.spare_screen());
    QVERIFY2(spare_score, "no score screen was built during the drill");
    QVERIFY(spare_score->isHidden());
    QVERIFY(!spare_score->record());
    QCOMPARE(rows_in(scores), int16_t(-1));  // nothing recorded before the drill ends

    finish_writing_drill(drill, r.prog);
    frmtokuten* score = shown_screen<frmtokuten>();
    QVERIFY(score);
    QCOMPARE(score, spare_score.data());
    QCOMPARE(control<QLabel>(score, "Label2")->text(), QStringLiteral("100"));
    QCOMPARE(rows_in(scores), int16_t(1));
    // Once opened, the screen must have left the spare slot, which may be empty or already hold
    // the next one.
    QVERIFY(r.nav.spare_screen() != score);

    // "もういちどする" opens the drill built while the score was shown
    look_at_screen();
    QPointer<frmshosha> spare_drill = qobject_cast<frmshosha*>(r.nav.spare_screen());
    QVERIFY2(spare_drill, "no drill was built while the score was shown");
    QVERIFY(spare_drill->isHidden());
    control<QPushButton>(score, "Command1")->click();
    settle();
    drill = shown_screen<frmshosha>();
    QCOMPARE(drill, spare_drill.data());
    QVERIFY(!shown_screen<frmtokuten>());
    // The count lives in the program's shared state and not in the screen, so matching pointers
    // alone would not prove a fresh start.
    QCOMPARE(r.prog.st.seikai_su, int16_t(0));  // a fresh drill, not the last one's state
    QCOMPARE(control<QLabel>(drill, "lblten")->text(), QString());

    look_at_screen();
    spare_score = qobject_cast<frmtokuten*>(r.nav.spare_screen());
    QVERIFY(spare_score);
    finish_writing_drill(drill, r.prog);
    score = shown_screen<frmtokuten>();
    QCOMPARE(score, spare_score.data());
    // One more row for the second drill. The score screen waiting behind it added none of its own.
    QCOMPARE(rows_in(scores), int16_t(2));

    // the cover frees what was built ahead
    look_at_screen();
    spare_drill = qobject_cast<frmshosha*>(r.nav.spare_screen());
    QVERIFY(spare_drill);
    control<QPushButton>(score, "Command2")->click();
    settle();
    QVERIFY(shown_screen<frmhyosi>());
    // Null here means deleted, not just hidden.
    QVERIFY(!spare_drill);
    QVERIFY(!r.nav.spare_screen());
    QCOMPARE(rows_in(scores), int16_t(2));

    // so does the end of the run
    start_drill(true);
    look_at_screen();
    spare_score = qobject_cast<frmtokuten*>(r.nav.spare_screen());
    QVERIFY(spare_score);
    r.nav.end_run();
    // No settle() comes between, so the spare must be gone by the time end_run() returns.
    QVERIFY(!spare_score);
    QCOMPARE(rows_in(scores), int16_t(2));
}

// The second round plays the drill that was built ahead in the first, so the checks at the top of
// the loop test a new drill first and a spare one after it.
void tst_spare_screens::the_reading_drill_again_too()
{
    real_program r;
    r.prog.add_fixture(QStringLiteral("おなじよみ.ka4"));
    r.nav.open_cover();
    settle();
    start_drill(false);
    for (int round = 0; round < 2; ++round) {
        QPointer<frmkanjiy1> drill = shown_screen<frmkanjiy1>();
        QVERIFY(drill);
        QCOMPARE(drill->current(), 0);
        QCOMPARE(control<QLineEdit>(drill, "txtkana")->text(), QString());
        look_at_screen();
        QPointer<frmtokuten> spare_score = qobject_cast<frmtokuten*>(r.nav.spare_screen());
        QVERIFY(spare_score);
        finish_reading_drill(drill);
        frmtokuten* score = shown_screen<frmtokuten>();
        QCOMPARE(score, spare_score.data());
        QCOMPARE(control<QLabel>(score, "Label2")->text(), QStringLiteral("70"));
        look_at_screen();
        QPointer<frmkanjiy1> spare_drill = qobject_cast<frmkanjiy1*>(r.nav.spare_screen());
        QVERIFY2(spare_drill, "no reading drill was built while the score was shown");
        control<QPushButton>(score, "Command1")->click();
        settle();
        // The drill shown here is the one the next round picks up.
        QCOMPARE(shown_screen<frmkanjiy1>(), spare_drill.data());
    }
}

void tst_spare_screens::the_cover_builds_the_chosen_drill()
{
    real_program r;
    r.prog.add_fixture(QStringLiteral("おなじよみ.ka4"));
    r.nav.open_cover();
    settle();
    frmhyosi* cover = shown_screen<frmhyosi>();
    QVERIFY(cover);
    look_at_screen();
    QVERIFY2(!r.nav.spare_screen(), "a drill was built before a set was chosen");

    // Choosing the kind of drill is not enough to build one; a set must be chosen too.
    control<QAbstractButton>(cover, "opkaki")->click();
    QVERIFY(!r.nav.spare_screen());
    control<QListWidget>(cover, "File1")->setCurrentRow(0);
    look_at_screen();
    QPointer<frmshosha> writing = qobject_cast<frmshosha*>(r.nav.spare_screen());
    QVERIFY2(writing, "no writing drill was built once the set was chosen");

    // the other kind of drill: the one built goes, the chosen one is built
    control<QAbstractButton>(cover, "opyomi")->click();
    // The unwanted drill goes within the click itself, before the pause that leads to its
    // replacement.
    QVERIFY(!writing);
    look_at_screen();
    QPointer<frmkanjiy1> reading = qobject_cast<frmkanjiy1*>(r.nav.spare_screen());
    QVERIFY(reading);
    control<QAbstractButton>(cover, "cmdok")->click();
    settle();
    QCOMPARE(shown_screen<frmkanjiy1>(), reading.data());
    QCOMPARE(reading->current(), 0);
    QVERIFY(!shown_screen<frmhyosi>());

    // the editor from the cover frees it
    reading->close();
    settle();
    r.nav.open_cover();
    settle();
    // The cover has been opened anew, so its pointer is fetched again rather than reused.
    cover = shown_screen<frmhyosi>();
    control<QListWidget>(cover, "File1")->setCurrentRow(0);
    look_at_screen();
    // Either kind of drill will do here, so the type is left open.
    QPointer<QWidget> spare = r.nav.spare_screen();
    QVERIFY(spare);
    r.nav.open_editor();
    QVERIFY(!spare);
}

// Nothing here waits longer than settle(), so the pause never runs out. The score must still be
// recorded once, by a screen made on the spot.
void tst_spare_screens::a_quick_pupil_gets_new_screens()
{
    // done before the pause is over: nothing is built ahead, every screen is new
    real_program r;
    r.prog.st.seiseki_siyou = true;
    r.prog.add_fixture(QStringLiteral("おなじよみ.ka4"));
    r.nav.open_cover();
    settle();
    start_drill(true);
    frmshosha* drill = shown_screen<frmshosha>();
    QVERIFY(drill);
    finish_writing_drill(drill, r.prog);
    QVERIFY(!r.nav.spare_screen());
    frmtokuten* score = shown_screen<frmtokuten>();
    QVERIFY(score);
    QCOMPARE(rows_in(r.prog.path(shared_score_file_name)), int16_t(1));
    control<QPushButton>(score, "Command2")->click();
    settle();
    QVERIFY(shown_screen<frmhyosi>());
    QVERIFY(!r.nav.spare_screen());
}

FUDEMARU_TEST_MAIN(tst_spare_screens)
#include "tst_spare_screens.moc"
