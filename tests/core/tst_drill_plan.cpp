/*
 * Checks how a drill is loaded, asked, marked and scored, whether its questions are a set's ten
 * problems or a plan gathered from several sets. One mkanji2 carries the state throughout:
 * load_plan puts a plan's problems in its slots, and drill_model then counts right marks in
 * seikai_su and leaves first marks in last_drill. start() has to come before any mark, since it
 * zeroes that count and empties last_drill. missed_again closes the circle by turning the missed
 * outcomes into a new plan.
 */
#include "core/drill_model.h"
#include "core/drill_plan.h"
#include "core/problem_set.h"
#include "core/score_record.h"
#include "support/fakes.h"
#include "support/test_main.h"

namespace {

// The number in the sentence makes each problem differ from the others, so one that lands in the
// wrong slot fails the comparison. Position 1 and length 2 mark かわ, the part the kanji stands for.
problem numbered(int i)
{
    return make_problem(drill_kind::reading, QStringLiteral("かわであそぶ%1").arg(i), QStringLiteral("川"), 1, 2);
}

// Each problem gets a set file of its own, set0.ka4 for slot 0 and so on, so the tests can tell
// that file and problem stay paired.
drill_plan plan_of(int n, drill_kind kind = drill_kind::reading)
{
    drill_plan plan{kind, naiyou_prefix(kind) + QStringLiteral("れんしゅう"), {}};
    for (int i = 0; i < n; ++i) plan.problems.push_back({QStringLiteral("set%1.ka4").arg(i), numbered(i)});
    return plan;
}

// A drill played by a script: R right, W wrong, n next, b redo the one before.
// Returns the first marks in the order asked, + right, - not.
QString play(mkanji2& st, drill_model& d, const QString& script)
{
    for (const QChar c : script) {
        if (c == u'R') d.mark(true);
        if (c == u'W') d.mark(false);
        if (c == u'n') d.advance();
        if (c == u'b') d.begin_redo();
    }
    // finish() comes before last_drill is read, so a drill left early still has an outcome for
    // each question: "RnWn" on a plan of three gives "+--", the unreached third counting as
    // missed.
    d.finish();
    QString marks;
    for (const drill_outcome& o : st.last_drill) marks += o.right ? u'+' : u'-';
    return marks;
}

// A fixed draw in place of a random one. Being reversed, it keeps position and slot apart:
// question 0 is slot 9, so code that confuses the two is noticed.
const question_order reversed{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};

}

class tst_drill_plan : public QObject {
    Q_OBJECT
private slots:
    void points_data();
    void points();
    void load_plan_fills_slots_and_kind();
    void a_set_load_ends_the_plan();
    void marking_data();
    void marking();
    void order_of_a_set_and_of_a_plan();
    void missed_again_data();
    void missed_again();
};

// Points are the rounded percentage, steps the column height in tenths. One of 8 is 12.5, so 13
// points but 1 step; one of 6 is 16.7, so 17 points and 2 steps. Five right of three asked stops
// at 100.
void tst_drill_plan::points_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("steps");
    QTest::addRow("set, none") << 0 << 10 << 0 << 0;
    QTest::addRow("set, four") << 4 << 10 << 40 << 4;
    QTest::addRow("set, all") << 10 << 10 << 100 << 10;
    QTest::addRow("plan of 2, all") << 2 << 2 << 100 << 10;
    QTest::addRow("plan of 3, one") << 1 << 3 << 33 << 3;
    QTest::addRow("plan of 3, two") << 2 << 3 << 67 << 7;
    QTest::addRow("plan of 8, one: a half goes up") << 1 << 8 << 13 << 1;
    QTest::addRow("plan of 6, one") << 1 << 6 << 17 << 2;
    QTest::addRow("more right than asked") << 5 << 3 << 100 << 10;
    QTest::addRow("plan of 1, none") << 0 << 1 << 0 << 0;
}

void tst_drill_plan::points()
{
    QFETCH(int, right);
    QFETCH(int, asked);
    QFETCH(int, points);
    QFETCH(int, steps);
    QCOMPARE(drill_points(right, asked), points);

    // the drill's label, the score screen's number and the score row's text are one figure
    mkanji2 st;
    // The rows with ten asked keep the fresh state, which counts as a set of ten; shorter ones
    // need a plan to lower the number asked.
    if (asked < 10) load_plan(st, plan_of(asked));
    st.seikai_su = static_cast<int16_t>(right);
    QCOMPARE(drill_points(st), points);
    QCOMPARE(points_text(st), QString::number(points) + u'点');
    QCOMPARE(drill_result(st, QDate(2027, 1, 5), QStringLiteral("４年"))[4], QString::number(points) + u'点');
    // The overload taking only a number of right answers has no count of questions to divide by,
    // so it is compared just where ten were asked.
    if (asked == 10) QCOMPARE(points_text(static_cast<int16_t>(right)), points_text(st));

    drill_model d;
    // start() sets seikai_su back to 0, so the wanted count is saved first and then marked up
    // again. No advance() is needed between marks, as every right mark outside a redo adds one,
    // which is how the row with 5 right of 3 can be played.
    const int16_t keep = st.seikai_su;
    d.start(st, [] { return reversed; });
    for (int i = 0; i < keep; ++i) d.mark(true);
    QCOMPARE(d.points(), points);
    QCOMPARE(d.column_steps(), steps);
    QCOMPARE(d.points_label(), QString::number(points) + u'点');
}

void tst_drill_plan::load_plan_fills_slots_and_kind()
{
    mkanji2 st;
    // Old text in all ten slots shows that a plan of three also blanks slots 3 to 9, leaving
    // nothing of the earlier set behind.
    for (int i = 0; i < 10; ++i) st.problems[i].mondai = QStringLiteral("まえ");
    load_plan(st, plan_of(3, drill_kind::writing));
    QCOMPARE(st.kakimode, true);
    QCOMPARE(st.naiyou, QStringLiteral("かく,れんしゅう"));
    // mondai_su is the index of the last problem, one less than asked_count: 2 for three problems,
    // 9 for ten.
    QCOMPARE(st.mondai_su, 2);
    QCOMPARE(asked_count(st), 3);
    QCOMPARE(st.plan_files, (std::vector<QString>{"set0.ka4", "set1.ka4", "set2.ka4"}));
    for (int i = 0; i < 3; ++i) QCOMPARE(slot_problem(st, i), numbered(i));
    for (int i = 3; i < 10; ++i) QCOMPARE(slot_problem(st, i), problem{});

    // nothing to ask: the state stays as it was
    const mkanji2 before = st;
    load_plan(st, drill_plan{drill_kind::reading, QStringLiteral("よむ,から"), {}});
    QCOMPARE(st.naiyou, before.naiyou);
    QCOMPARE(st.kakimode, true);
    QCOMPARE(st.plan_files, before.plan_files);

    // beyond the ten slots: the first ten
    load_plan(st, plan_of(12));
    QCOMPARE(asked_count(st), 10);
    QCOMPARE(st.mondai_su, 9);
    QCOMPARE(slot_problem(st, 9), numbered(9));
    QCOMPARE(st.kakimode, false);
}

// Loading a set must empty plan_files, or the next drill would still be taken for the plan of
// three instead of the set's ten. The leading 9 in the file is again the last index, followed by
// ten problem lines.
void tst_drill_plan::a_set_load_ends_the_plan()
{
    test_program t;
    QString lines = "9\r\n";
    for (int i = 0; i < 10; ++i) lines += QStringLiteral("\"かわであそぶ%1\",\"川\",1,2\r\n").arg(i);
    t.write_bytes("a.ka4", sjis(lines));
    load_plan(t.st, plan_of(3));
    QCOMPARE(load_for_drill(t.st, t.folder(), "a.ka4"), file_error::none);
    QVERIFY(t.st.plan_files.empty());
    QCOMPARE(t.st.set_file, QStringLiteral("a.ka4"));
    QCOMPARE(asked_count(t.st), 10);
}

void tst_drill_plan::marking_data()
{
    QTest::addColumn<int>("planned");  // 0: a set's ten
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("seikai_su");
    QTest::addColumn<QString>("outcomes");
    QTest::addColumn<bool>("over");
    QTest::addRow("set, all right") << 0 << QString("Rn").repeated(10) << 10 << QString(10, u'+') << true;
    QTest::addRow("set, never marked") << 0 << QString("n").repeated(10) << 0 << QString(10, u'-') << true;
    QTest::addRow("a redo's right mark changes nothing")
        << 0 << QString("Wn") + "bRn" + QString("Rn").repeated(9) << 9 << QString("-") + QString(9, u'+') << true;
    QTest::addRow("a redo's wrong mark changes nothing")
        << 0 << QString("RnbWn") + QString("Rn").repeated(9) << 10 << QString(10, u'+') << true;
    // Traced: the first b has nothing before it and is ignored, R scores question 0, n moves to 1.
    // Then b returns to 0, the second b is ignored, W changes nothing, and n comes back to 1. Two
    // more n pass questions 1 and 2 unmarked, giving a score of 1 and "+--".
    QTest::addRow("no redo before the first, nor two at once")
        << 3 << "bRnbbWnnn" << 1 << "+--" << true;
    // the writing drill may mark once more after a check: the score counts it, the outcome is the first mark
    QTest::addRow("second mark counts, first stays") << 2 << "WRnRRn" << 3 << "-+" << true;
    QTest::addRow("plan of 3") << 3 << "RnWnRn" << 2 << "+-+" << true;
    QTest::addRow("plan of 3, one short") << 3 << "RnWn" << 1 << "+--" << false;
}

void tst_drill_plan::marking()
{
    QFETCH(int, planned);
    QFETCH(QString, script);
    QFETCH(int, seikai_su);
    QFETCH(QString, outcomes);
    QFETCH(bool, over);
    mkanji2 st;
    st.set_file = QStringLiteral("a.ka4");
    if (planned > 0) load_plan(st, plan_of(planned));
    // Leftovers of an earlier drill, a score and one outcome, which start() has to clear before
    // the first mark.
    st.seikai_su = 7;
    st.last_drill.push_back({});
    drill_model d;
    d.start(st, [] { return reversed; });
    QCOMPARE(st.seikai_su, 0);
    QVERIFY(st.last_drill.empty());
    QCOMPARE(play(st, d, script), outcomes);
    QCOMPARE(st.seikai_su, seikai_su);
    QCOMPARE(d.bangou() >= d.count(), over);
    // last_drill runs in the order asked, so entry k belongs to slot order()[k]. A planned outcome
    // names the file its own problem came from; one from a set names the set loaded.
    for (size_t k = 0; k < st.last_drill.size(); ++k) {
        const int slot = d.order()[k];
        QCOMPARE(st.last_drill[k].p, slot_problem(st, slot));
        QCOMPARE(st.last_drill[k].set_file, planned ? QStringLiteral("set%1.ka4").arg(slot) : st.set_file);
    }
}

void tst_drill_plan::order_of_a_set_and_of_a_plan()
{
    mkanji2 st;
    drill_model d;
    int draws = 0;
    const auto draw = [&draws] {
        ++draws;
        return reversed;
    };
    d.start(st, draw);
    QCOMPARE(draws, 1);
    QCOMPARE(d.count(), 10);
    QCOMPARE(d.order(), reversed);
    QCOMPARE(d.slot(), 9);
    for (int k = 0; k < 9; ++k) QVERIFY(d.advance());
    QVERIFY(d.last_question());
    // The advance off the last question returns false, yet bangou() still moves on to count(),
    // which the marking test takes as the drill being over.
    QVERIFY(!d.advance());

    load_plan(st, plan_of(4));
    d.start(st, draw);
    QCOMPARE(draws, 1);  // a plan draws nothing: its order is its own
    QCOMPARE(d.count(), 4);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(d.bangou(), k);
        QCOMPARE(d.slot(), k);
        QCOMPARE(d.last_question(), k == 3);
        QCOMPARE(d.advance(), k < 3);
    }
}

void tst_drill_plan::missed_again_data()
{
    QTest::addColumn<QString>("naiyou");
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("again");  // slots of the missed problems, in order
    QTest::addColumn<QString>("again_naiyou");
    QTest::addRow("reading set") << "よむ,abc" << false << "+-++-+++++" << "14" << "よむ,abc（やりなおし）";
    QTest::addRow("writing set") << "かく,abc" << true << "---+++++++" << "012" << "かく,abc（やりなおし）";
    QTest::addRow("a redo of a redo keeps one mark")
        << "よむ,abc（やりなおし）" << false << "-+" << "0" << "よむ,abc（やりなおし）";
    QTest::addRow("all right: nothing again") << "よむ,abc" << false << "++++++++++" << "" << "";
}

// The plan is built from last_drill alone, as the problem slots are left blank here. For
// "+-++-+++++" the misses at 1 and 4 become its two problems, each with its own set file, and with
// no miss both the plan and its naiyou are empty.
void tst_drill_plan::missed_again()
{
    QFETCH(QString, naiyou);
    QFETCH(bool, writing);
    QFETCH(QString, marks);
    QFETCH(QString, again);
    QFETCH(QString, again_naiyou);
    mkanji2 st;
    st.naiyou = naiyou;
    st.kakimode = writing;
    for (int i = 0; i < marks.size(); ++i)
        st.last_drill.push_back({QStringLiteral("s%1.ka4").arg(i), numbered(i), marks[i] == u'+'});
    // The :: is needed because this test method has the same name and would hide the free
    // function.
    const drill_plan plan = ::missed_again(st);
    QCOMPARE(plan.kind, writing ? drill_kind::writing : drill_kind::reading);
    QCOMPARE(plan.naiyou, again_naiyou);
    QCOMPARE(int(plan.problems.size()), int(again.size()));
    for (int k = 0; k < again.size(); ++k) {
        const int slot = again[k].digitValue();
        QCOMPARE(plan.problems[size_t(k)].p, numbered(slot));
        QCOMPARE(plan.problems[size_t(k)].set_file, QStringLiteral("s%1.ka4").arg(slot));
    }
}

FUDEMARU_TEST_MAIN(tst_drill_plan)
#include "tst_drill_plan.moc"
