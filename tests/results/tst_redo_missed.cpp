// The missed problems again, from the score screen, through the real screens:
// shown only after a wrong answer, a drill of the same kind over exactly the
// missed ones in their order, with its own score screen and its own row.
#include "core/drill_plan.h"
#include "core/problem_set.h"
#include "core/score_file.h"
#include "reading/frmkanjiy1.h"
#include "results/frmtokuten.h"
#include "support/controls.h"
#include "support/real_screens.h"
#include "support/test_main.h"
#include "writing/frmshosha.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
// One problem of the set: the sentence, the kanji asked, its reading, then where the reading
// starts in the sentence, counted from 1, and its length. In the fifth sample the reading is the
// fourth character and one long, hence 4 and 1.
struct sample {
    const char16_t *mondai, *kanji, *yomi;
    int16_t iti, mojisu;
};
// The sentences all differ, so a sentence alone identifies its problem, which slot_of relies on.
const sample ten[10] = {
    {u"かわであそぶ", u"川", u"かわ", 1, 2},       {u"はたをふる", u"旗", u"はた", 1, 2},
    {u"せきにすわる", u"席", u"せき", 1, 2},       {u"まつのきがある", u"松", u"まつ", 1, 2},
    {u"とりのすをみる", u"巣", u"す", 4, 1},       {u"きぼうをもつ", u"希望", u"きぼう", 1, 3},
    {u"はなたばをもらう", u"花束", u"はなたば", 1, 4}, {u"りくにあがる", u"陸", u"りく", 1, 2},
    {u"ゆうきをだす", u"勇気", u"ゆうき", 1, 3},   {u"ねったいのしま", u"熱帯", u"ねったい", 1, 4},
};

// Writes the samples as a problem set file in Shift JIS with CRLF line ends, a quoted sentence and
// kanji followed by the two numbers. The reading is not written; run_drill takes it from the table
// above.
void write_set(test_program& t)
{
    QString lines = QStringLiteral("9\r\n");
    for (const sample& s : ten)
        lines += QStringLiteral("\"%1\",\"%2\",%3,%4\r\n")
                     .arg(QString::fromUtf16(s.mondai), QString::fromUtf16(s.kanji))
                     .arg(s.iti)
                     .arg(s.mojisu);
    t.write_bytes(QStringLiteral("じゅう.ka4"), sjis(lines));
}

// Gives the index in ten, or -1 for an unknown sentence. run_drill uses the result directly as an
// index, so it must pass sentences of this set.
int slot_of(const QString& mondai)
{
    for (int i = 0; i < 10; ++i)
        if (QString::fromUtf16(ten[i].mondai) == mondai) return i;
    return -1;
}

// Answers each question on screen, wrong where `wrong` says (by the order asked);
// returns the sentences asked, in order.
QStringList run_drill(bool writing, const QList<bool>& wrong, test_program& prog)
{
    QStringList asked;
    if (writing) {
        frmshosha* d = shown_screen<frmshosha>();
        // The returned text takes the place of the asked sentences, so a comparison in the caller
        // fails with a readable reason.
        if (!d) return {"no writing drill"};
        prog.ask.script = {answer::no};  // "今までの答えを見ますか"
        for (bool w : wrong) {
            // The sentence is noted before the buttons are pressed, because the last of them moves
            // on to the next problem. In the writing drill the pupil judges the answer, so a wrong
            // one is simply the other button.
            asked << control<QLabel>(d, "lblmondai")->text();
            control<QPushButton>(d, "cmdtasikame")->click();
            control<QPushButton>(d, w ? "cmdbatu" : "cmdmaru")->click();
            control<QPushButton>(d, "cmdtugi")->click();
        }
    } else {
        // A QPointer turns null if the screen is destroyed, which can happen while events run
        // after the last answer; the loops below test it each time.
        QPointer<frmkanjiy1> d = shown_screen<frmkanjiy1>();
        if (!d) return {"no reading drill"};
        for (bool w : wrong) {
            if (!d || !d->isVisible()) return asked << "ended early";
            // The drill asks in an order of its own: current() is the place in that order, and
            // order() turns it into the slot of the problem.
            const int slot = d->order()[d->current()];
            asked << prog.st.problems[slot].mondai;
            control<QLineEdit>(d, "txtkana")->setText(w ? QStringLiteral("ちがう") : QString::fromUtf16(ten[slot_of(prog.st.problems[slot].mondai)].yomi));
            control<QPushButton>(d, "cmdtasikame")->click();
            // Marking goes on in the event loop, so events are processed until it ends. The limit
            // of 100 passes keeps a stuck drill from hanging the test.
            for (int spin = 0; spin < 100 && d && d->isVisible() && d->marking(); ++spin)
                QCoreApplication::processEvents();
        }
    }
    // Lets the change to the score screen finish before the caller looks for it.
    settle();
    return asked;
}

QPushButton* redo_button(frmtokuten* s) { return control<QPushButton>(s, "cmdmatigai"); }
}

class tst_redo_missed : public QObject {
    Q_OBJECT
private slots:
    void missed_twice_then_redone_data();
    void missed_twice_then_redone();
};

// Both drills, each with the grade table on and off, since redoing must work the same when nothing
// is recorded.
void tst_redo_missed::missed_twice_then_redone_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<bool>("siyou");
    QTest::addRow("reading, grade table on") << false << true;
    QTest::addRow("reading, grade table off") << false << false;
    QTest::addRow("writing, grade table on") << true << true;
    QTest::addRow("writing, grade table off") << true << false;
}

// One long run: a full drill with two misses, a redo of those two, a redo of the one still missed,
// and at last the whole set again. Each stage starts from the state the one before it left, so the
// stages cannot be reordered.
void tst_redo_missed::missed_twice_then_redone()
{
    QFETCH(bool, writing);
    QFETCH(bool, siyou);
    real_program r;
    r.prog.st.seiseki_siyou = siyou;
    r.prog.st.oto = false;
    write_set(r.prog);
    r.prog.st.kakimode = writing;
    QCOMPARE(load_for_drill(r.prog.st, r.prog.folder(), QStringLiteral("じゅう.ka4")), file_error::none);
    r.nav.open_drill(kind_of(r.prog.st));
    settle();

    // the third and the sixth asked are missed
    QList<bool> wrong(10, false);
    // Counted by the order asked, not by the order in the file, so first[2] and first[5] are the
    // sentences expected again.
    wrong[2] = wrong[5] = true;
    const QStringList first = run_drill(writing, wrong, r.prog);
    QCOMPARE(first.size(), 10);
    frmtokuten* score = shown_screen<frmtokuten>();
    QVERIFY(score);
    QCOMPARE(control<QLabel>(score, "Label2")->text(), QStringLiteral("80"));
    QVERIFY(redo_button(score)->isVisible());
    QCOMPARE(redo_button(score)->text(), QStringLiteral("まちがえた もんだいを もういちど"));

    // long enough for the drill built ahead while the score is shown: it is the one that opens
    QTest::qWait(int(3 * real_settle_delay.count()));
    QVERIFY(r.nav.spare_screen());
    // Kept before the click so that the screen which opens can be compared by identity: it must be
    // this one, not a second one built on demand.
    QWidget* ahead = r.nav.spare_screen();
    redo_button(score)->click();
    settle();
    QVERIFY(!shown_screen<frmtokuten>());
    QCOMPARE(writing ? static_cast<QWidget*>(shown_screen<frmshosha>()) : shown_screen<frmkanjiy1>(), ahead);
    const QString prefix = writing ? QStringLiteral("かく,") : QStringLiteral("よむ,");
    QCOMPARE(r.prog.st.naiyou, prefix + QStringLiteral("じゅう（やりなおし）"));
    // exactly the two missed, in their order; the first right, the second missed again
    const QStringList again = run_drill(writing, {false, true}, r.prog);
    // Checks both the choice and the order.
    QCOMPARE(again, (QStringList{first[2], first[5]}));
    score = shown_screen<frmtokuten>();
    QVERIFY(score);
    // One right out of two gives 50: the points are a share of the problems asked, not ten for
    // each right answer.
    QCOMPARE(control<QLabel>(score, "Label2")->text(), QStringLiteral("50"));
    QVERIFY(redo_button(score)->isVisible());
    QCOMPARE(r.prog.st.last_drill.size(), size_t(2));
    // The shown title carries the redo mark, but the answers still name the set file they came
    // from.
    QCOMPARE(r.prog.st.last_drill[0].set_file, QStringLiteral("じゅう.ka4"));

    const QString scores = r.prog.path(shared_score_file_name);
    if (siyou) {
        score_store store;
        const score_load rows = store.read(scores);
        // The first drill and its redo have written one row each, in that order. With the grade
        // table off, not even the file may exist.
        QCOMPARE(rows.rows.size(), size_t(2));
        QCOMPARE(rows.rows[0][3], prefix + QStringLiteral("じゅう"));
        QCOMPARE(rows.rows[0][4], QStringLiteral("80点"));
        QCOMPARE(rows.rows[1][3], prefix + QStringLiteral("じゅう（やりなおし）"));
        QCOMPARE(rows.rows[1][4], QStringLiteral("50点"));
    } else {
        QVERIFY(!QFile::exists(scores));
    }

    // the one still missed, then all right: no button, and the mark not doubled
    redo_button(score)->click();
    settle();
    QCOMPARE(run_drill(writing, {false}, r.prog), QStringList{first[5]});
    score = shown_screen<frmtokuten>();
    QVERIFY(score);
    // One problem, answered right, gives the full 100, and with nothing missed the button is gone.
    QCOMPARE(control<QLabel>(score, "Label2")->text(), QStringLiteral("100"));
    QVERIFY(!redo_button(score)->isVisibleTo(score));
    QCOMPARE(r.prog.st.naiyou, prefix + QStringLiteral("じゅう（やりなおし）"));
    // The third drill added its own row as well.
    if (siyou) QCOMPARE(rows_in(scores), int16_t(3));

    // "もういちどする" after a set drill asks the set's ten again
    QCOMPARE(load_for_drill(r.prog.st, r.prog.folder(), QStringLiteral("じゅう.ka4")), file_error::none);
    control<QPushButton>(score, "Command1")->click();
    settle();
    // No answer is wrong this time, so the redo button must stay hidden after a full drill too.
    QCOMPARE(run_drill(writing, QList<bool>(10, false), r.prog).size(), 10);
    score = shown_screen<frmtokuten>();
    QVERIFY(score);
    QVERIFY(!redo_button(score)->isVisibleTo(score));
}

FUDEMARU_TEST_MAIN(tst_redo_missed)
#include "tst_redo_missed.moc"
