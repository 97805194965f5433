// The answer record: every answer of a finished drill kept, bounded to the last
// answers, a damaged file kept aside while the drill goes on, others' pending
// drills merged in once each; the review schedule over it and the kanji missed
// most.
#include "core/answer_record.h"
#include "core/cp932.h"
#include "core/file_lock.h"
#include "core/pending_rows.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

#include <unistd.h>

namespace {

const QDateTime t0(QDate(2027, 1, 5), QTime(9, 30, 0), Qt::UTC);

// problem k of set s: sentence, kanji, position, length
drill_outcome outcome(int set, int k, bool right)
{
    drill_outcome o;
    o.set_file = QStringLiteral("よみかき%1.ka4").arg(set);
    o.p.mondai = QStringLiteral("もんだい%1の%2ばんめ").arg(set).arg(k);
    o.p.kanji = QStringLiteral("漢%1字%2").arg(set).arg(k);
    o.p.kotae = o.p.kanji;
    o.p.iti = int16_t(1 + k % 5);
    o.p.mojisu = 2;
    o.right = right;
    return o;
}

// "oxo": a drill of set `set`, problems 0.. with these marks
answer_drill drill_of(int set, const QString& marks, const QDateTime& when, drill_kind kind = drill_kind::reading)
{
    answer_drill d;
    d.id = new_drill_id();
    d.when = when;
    d.kind = kind;
    for (int k = 0; k < marks.size(); ++k) d.answers.push_back(outcome(set, k, marks[k] == u'o'));
    return d;
}

QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int pending_count(const QString& dir)
{
    return int(QDir(dir).entryList({QStringLiteral("*.pending")}, QDir::Files | QDir::System).size());
}

}  // namespace

class tst_answer_record : public QObject {
    Q_OBJECT
private slots:
    void round_trip();
    void kept_and_bounded_data();
    void kept_and_bounded();
    void damaged_data();
    void damaged();
    void link_refused();
    void merged_with_pending();
    void busy_lock_leaves_pending();
    void merged_by_another_while_waiting();
    void record_answers_by_learner();
    void schedule_data();
    void schedule();
    void review_plan();
    void missed_most_sorted();
    void class_totals();
};

// What the writer makes reads back the same, in the described bytes.
void tst_answer_record::round_trip()
{
    std::vector<answer_drill> drills{drill_of(1, "oxoxooooox", t0), drill_of(2, "xx", t0.addSecs(65), drill_kind::writing),
                                     drill_of(1, "ooo", t0.addDays(1))};
    const QByteArray bytes = answer_file_bytes(drills);
    QVERIFY(bytes.startsWith("\"fudemaru4 answers\",1\r\n12\r\n\""));
    QVERIFY(bytes.contains(sjis(QStringLiteral("\"%1\",\"20270105093000\",0,\"0o 1x 2o 3x 4o 5o 6o 7o 8o 9x\"\r\n").arg(drills[0].id))));
    // problems asked again are named by number, not written twice
    QVERIFY(bytes.contains(sjis(QStringLiteral("\",\"20270106093000\",0,\"0o 1o 2o\"\r\n"))));
    QVERIFY(bytes.endsWith("\"\r\n"));
    const answer_load back = read_answer_bytes(bytes);
    QVERIFY(!back.damaged);
    QCOMPARE(back.drills.size(), size_t(3));
    const std::vector<answer_row> a = answer_rows(drills), b = answer_rows(back.drills);
    QCOMPARE(b.size(), size_t(15));
    for (size_t i = 0; i < a.size(); ++i) {
        QVERIFY(same_problem(a[i], b[i]));
        QCOMPARE(b[i].right, a[i].right);
        QCOMPARE(b[i].kind, a[i].kind);
        QCOMPARE(b[i].when, a[i].when);
    }
    QCOMPARE(b[10].kind, drill_kind::writing);
    QCOMPARE(answer_file_bytes(back.drills), bytes);
}

// drills already in the file (answers each), then one drill more of n answers
void tst_answer_record::kept_and_bounded_data()
{
    QTest::addColumn<int>("drills");
    QTest::addColumn<int>("each");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("kept_answers");
    QTest::addColumn<int>("kept_drills");
    QTest::newRow("empty record") << 0 << 10 << 10 << 10 << 1;
    QTest::newRow("some drills") << 5 << 10 << 10 << 60 << 6;
    QTest::newRow("just full") << 199 << 10 << 10 << 2000 << 200;
    QTest::newRow("full: oldest drill goes") << 200 << 10 << 10 << 2000 << 200;
    QTest::newRow("short drills: whole drills go") << 700 << 3 << 10 << 1999 << 664;
    QTest::newRow("one answer") << 3 << 10 << 1 << 31 << 4;
}

void tst_answer_record::kept_and_bounded()
{
    QFETCH(int, drills);
    QFETCH(int, each);
    QFETCH(int, added);
    QFETCH(int, kept_answers);
    QFETCH(int, kept_drills);
    QTemporaryDir dir;
    const QString path = dir.filePath(shared_answer_file_name);
    std::vector<answer_drill> old;
    for (int i = 0; i < drills; ++i) old.push_back(drill_of(i, QString(each, u'o'), t0.addSecs(60 * i)));
    if (drills) put(path, answer_file_bytes(old));
    const answer_drill d = drill_of(99, QString(added, u'x'), t0.addDays(30));
    QCOMPARE(save_answers(path, d), save_outcome::saved);
    const answer_load back = read_answer_file(path);
    QVERIFY(!back.damaged);
    QCOMPARE(int(answer_rows(back.drills).size()), kept_answers);
    QCOMPARE(int(back.drills.size()), kept_drills);
    QCOMPARE(back.drills.back().id, d.id);
    // the newest are kept, in order
    if (drills) QCOMPARE(back.drills[back.drills.size() - 2].id, old.back().id);
    QVERIFY(!QFile::exists(path + ".lock"));
    QCOMPARE(pending_count(dir.path()), 0);
    // problems no drill names any more are gone from the table too
    if (drills == 200) QVERIFY(!file_bytes(path).contains(sjis(QStringLiteral("もんだい0の0ばんめ\""))));
}

// A file that is not whole: the drills read before the damage stay, the drill is
// added, and the damaged bytes are kept aside first.
void tst_answer_record::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kept");  // answers of the old file that stay
    const std::vector<answer_drill> two{drill_of(1, "ooo", t0), drill_of(2, "xx", t0.addSecs(60))};
    const QByteArray good = answer_file_bytes(two);
    QTest::newRow("cut in the last drill") << good.left(good.size() - 6) << 3;
    QTest::newRow("cut in the problem table") << good.left(40) << 0;
    QTest::newRow("another kind line") << QByteArray("\"fudemaru4 answerz\",1\r\n0\r\n0\r\n") << 0;
    QTest::newRow("a version of later") << QByteArray("\"fudemaru4 answers\",2\r\n0\r\n0\r\n") << 0;
    QTest::newRow("a drill names a problem not there") << QByteArray(good).replace("\"3x 4x\"", "\"3x 9x\"") << 3;
    QTest::newRow("a bad time") << QByteArray(good).replace("20270105093100", "20271305093100") << 3;
    QTest::newRow("a bad mark") << QByteArray(good).replace("\"3x 4x\"", "\"3x 4?\"") << 3;
    QTest::newRow("more after the last drill") << good + "\"x\"\r\n" << 5;
    QTest::newRow("bytes that are no code page 932") << QByteArray(good).replace(sjis(QStringLiteral("漢")), "\x81\xff") << 5;
    QTest::newRow("a score file in its place") << QByteArray("1\r\n\"\"\r\n\"27/01/05\"\r\n\"１年\"\r\n\"よむ,a\"\r\n\"80点\"\r\n") << 0;
    QTest::newRow("empty file") << QByteArray("") << 0;
}

void tst_answer_record::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(learner_answer_file_name(QStringLiteral("たろう")));
    put(path, bytes);
    QVERIFY(read_answer_file(path).damaged);
    QString copy;
    const answer_drill d = drill_of(7, "oxo", t0.addDays(2));
    QCOMPARE(save_answers(path, d, lock_wait, &copy), save_outcome::saved);
    QCOMPARE(copy, path + ".damaged");
    QCOMPARE(file_bytes(copy), bytes);
    const answer_load back = read_answer_file(path);
    QVERIFY(!back.damaged);
    QCOMPARE(int(answer_rows(back.drills).size()), kept + 3);
    QCOMPARE(back.drills.back().id, d.id);
    // the next save finds a whole file: no second copy
    QCOMPARE(save_answers(path, drill_of(7, "o", t0.addDays(3)), lock_wait, &copy), save_outcome::saved);
    QVERIFY(copy.isEmpty());
    QVERIFY(!QFile::exists(path + ".damaged2"));
}

// A link planted at the record's name is never written through.
void tst_answer_record::link_refused()
{
    QTemporaryDir dir, outside;
    const QString secret = outside.filePath("secret.txt");
    put(secret, "secret\r\n");
    const QString path = dir.filePath(shared_answer_file_name);
    QVERIFY(QFile::link(secret, path));
    QVERIFY(read_answer_file(path).damaged);
    QCOMPARE(save_answers(path, drill_of(1, "ox", t0)), save_outcome::saved);
    QCOMPARE(file_bytes(secret), QByteArray("secret\r\n"));
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    QCOMPARE(QFileInfo(path + ".damaged").symLinkTarget(), secret);
    QCOMPARE(read_answer_file(path).drills.size(), size_t(1));
}

// Drills other programs left pending go in once each, also when they are seen
// twice, and their files go once the record holds them.
void tst_answer_record::merged_with_pending()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(shared_answer_file_name);
    const answer_drill a = drill_of(1, "oxo", t0), b = drill_of(2, "xxo", t0.addSecs(30));
    QCOMPARE(save_answers(path, a), save_outcome::saved);
    // b pending twice (two programs' files of one drill cannot happen, the same id can)
    QCOMPARE(write_pending(path, new_pending_id(), pending_drill_bytes(b)), file_error::none);
    QCOMPARE(write_pending(path, new_pending_id(), pending_drill_bytes(b)), file_error::none);
    // a, already in the record, pending again: not doubled
    QCOMPARE(write_pending(path, new_pending_id(), pending_drill_bytes(a)), file_error::none);
    // what the readers see before any save: the record with what is pending
    QCOMPARE(read_answers(path).size(), size_t(6));
    const answer_drill c = drill_of(3, "o", t0.addSecs(60));
    QCOMPARE(save_answers(path, c), save_outcome::saved);
    const answer_load back = read_answer_file(path);
    QCOMPARE(back.drills.size(), size_t(3));
    QCOMPARE(back.drills[0].id, a.id);
    QCOMPARE(back.drills[1].id, b.id);
    QCOMPARE(back.drills[2].id, c.id);
    QCOMPARE(pending_count(dir.path()), 0);
    // a pending file that is no drill of ours stays, unread
    put(path + "." + new_pending_id() + ".pending", "\"fudemaru4 pending score\",1\r\n");
    QCOMPARE(save_answers(path, drill_of(4, "x", t0.addSecs(90))), save_outcome::saved);
    QCOMPARE(read_answer_file(path).drills.size(), size_t(4));
    QCOMPARE(pending_count(dir.path()), 1);
}

// Another program holds the lock past the wait: the drill is kept pending, and
// the next save puts it in.
void tst_answer_record::busy_lock_leaves_pending()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(shared_answer_file_name);
    const answer_drill a = drill_of(1, "ox", t0);
    {
        file_lock other(path);
        QCOMPARE(other.acquire(), file_lock::state::held);
        QCOMPARE(save_answers(path, a, std::chrono::milliseconds(50)), save_outcome::saved);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(pending_count(dir.path()), 1);
    }
    QCOMPARE(read_answers(path).size(), size_t(2));
    QCOMPARE(save_answers(path, drill_of(2, "o", t0.addSecs(40))), save_outcome::saved);
    QCOMPARE(read_answer_file(path).drills.size(), size_t(2));
    QCOMPARE(read_answer_file(path).drills.front().id, a.id);
    QCOMPARE(pending_count(dir.path()), 0);
}

// While it waits for the lock, the program holding it puts the pending drill in
// and removes its file: the wait ends there, saved, the drill in the record once.
void tst_answer_record::merged_by_another_while_waiting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(shared_answer_file_name);
    const answer_drill a = drill_of(1, "ox", t0);
    file_lock other(path);
    QCOMPARE(other.acquire(), file_lock::state::held);
    save_outcome got = save_outcome::failed;
    QElapsedTimer clock;
    clock.start();
    qint64 waited = -1;
    std::thread waiter([&] {
        got = save_answers(path, a, std::chrono::seconds(20));
        waited = clock.elapsed();
    });
    struct joined {
        std::thread& t;
        ~joined() { t.join(); }
    } join_at_end{waiter};
    std::vector<pending_file> p;
    while ((p = pending_files_of(path, 8192)).empty() && clock.elapsed() < 5000) QThread::msleep(5);
    if (p.size() != 1) other.release();  // let the waiter go before failing
    QCOMPARE(p.size(), size_t(1));
    const std::optional<answer_drill> d = read_pending_drill(p[0].bytes);
    QVERIFY(d);
    QCOMPARE(commit_bytes(path, answer_file_bytes({*d})), file_error::none);
    QVERIFY(remove_pending(path, p[0].id));
    waiter.join();
    waiter = std::thread([] {});
    QCOMPARE(got, save_outcome::saved);
    QVERIFY2(waited < 5000, qPrintable(QString::number(waited)));
    QVERIFY(other.held());
    QCOMPARE(read_answer_file(path).drills.size(), size_t(1));
    QCOMPARE(read_answer_file(path).drills[0].id, a.id);
    QCOMPARE(pending_count(dir.path()), 0);
}

// record_answers: the learner's own record or the shared one; the set's kanji
// whichever slot the drill kind kept it in.
void tst_answer_record::record_answers_by_learner()
{
    QTemporaryDir dir;
    mkanji2 st;
    std::vector<drill_outcome> done{outcome(1, 0, true), outcome(1, 1, false)};
    // the writing drill holds the kanji in kotae, the reading drill also derives a reading there
    done[0].p.kotae = QStringLiteral("よみ");
    QCOMPARE(record_answers(st, done, dir.path(), t0.addMSecs(700)), save_outcome::saved);
    const std::vector<answer_row> shared = read_answers(dir.filePath("minnade.kot"));
    QCOMPARE(shared.size(), size_t(2));
    QCOMPARE(shared[0].kanji, QStringLiteral("漢1字0"));
    QCOMPARE(shared[0].when, t0);
    QVERIFY(shared[0].right && !shared[1].right);
    st.kojin = true;
    st.namae = QStringLiteral("はなこ");
    st.kakimode = true;
    done[0].p.kanji.clear();
    done[0].p.kotae = QStringLiteral("漢字");
    QCOMPARE(record_answers(st, done, dir.path(), t0), save_outcome::saved);
    const std::vector<answer_row> own = read_answers(dir.filePath("k4はなこ.kot"));
    QCOMPARE(own.size(), size_t(2));
    QCOMPARE(own[0].kanji, QStringLiteral("漢字"));
    QCOMPARE(own[0].kind, drill_kind::writing);
    QCOMPARE(read_answers(dir.filePath("minnade.kot")).size(), size_t(2));
    // a name that is no file name of ours: nothing written
    st.namae = QStringLiteral("../x");
    QCOMPARE(record_answers(st, done, dir.path(), t0), save_outcome::failed);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// One problem's answers (marks, a day apart, the last one at t0): its box and
// whether it is due at t0 + `later` days.
void tst_answer_record::schedule_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<double>("later");
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("due");
    QTest::newRow("missed: due at once") << "x" << 0.0 << 0 << true;
    QTest::newRow("right once: not the same day") << "o" << 0.5 << 1 << false;
    QTest::newRow("right once: after a day") << "o" << 1.0 << 1 << true;
    QTest::newRow("right twice: not after two days") << "oo" << 2.0 << 2 << false;
    QTest::newRow("right twice: after three") << "oo" << 3.0 << 2 << true;
    QTest::newRow("right three times: a week") << "ooo" << 6.9 << 3 << false;
    QTest::newRow("right three times: after a week") << "ooo" << 7.0 << 3 << true;
    QTest::newRow("right four times") << "oooo" << 15.0 << 4 << false;
    QTest::newRow("right five times") << "ooooo" << 34.0 << 5 << false;
    QTest::newRow("box 5 is the top") << "oooooooo" << 35.0 << 5 << true;
    QTest::newRow("missed after a run: back to box 0") << "oooox" << 0.0 << 0 << true;
    QTest::newRow("right after a miss: a day") << "ooxo" << 0.9 << 1 << false;
}

void tst_answer_record::schedule()
{
    QFETCH(QString, marks);
    QFETCH(double, later);
    QFETCH(int, box);
    QFETCH(bool, due);
    std::vector<answer_drill> drills;
    for (int i = 0; i < marks.size(); ++i)
        drills.push_back(drill_of(1, QString(marks[i]), t0.addDays(i - marks.size() + 1)));
    // the same problem in the other drill kind is a schedule of its own
    drills.push_back(drill_of(1, "x", t0, drill_kind::writing));
    const std::vector<review_state> s = review_states(answer_rows(drills), drill_kind::reading);
    QCOMPARE(s.size(), size_t(1));
    QCOMPARE(s[0].box, box);
    QCOMPARE(s[0].asked, int(marks.size()));
    const QDateTime now = t0.addSecs(qint64(later * 86400));
    QCOMPARE(choose_review(answer_rows(drills), drill_kind::reading, now).problems.size(), size_t(due ? 1 : 0));
}

// The plan: at most ten, the missed ones first, from every set drilled; empty when nothing is due.
void tst_answer_record::review_plan()
{
    std::vector<answer_drill> drills{
        drill_of(1, "oooooooooo", t0.addDays(-10)),  // box 1 each, due after a day: overdue by 9
        drill_of(2, "xoxoxoxoxo", t0.addDays(-1)),   // 5 missed (box 0), 5 right (box 1, just due)
        drill_of(3, "oooo", t0.addDays(-4)),
        drill_of(3, "oooo", t0.addDays(-2)),         // box 2, due after 3 days: not yet
    };
    const std::vector<answer_row> rows = answer_rows(drills);
    const drill_plan plan = choose_review(rows, drill_kind::reading, t0);
    QCOMPARE(plan.kind, drill_kind::reading);
    QCOMPARE(plan.naiyou, QStringLiteral("よむ,にがてな かんじ"));
    QCOMPARE(plan.problems.size(), size_t(10));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(plan.problems[size_t(i)].set_file, QStringLiteral("よみかき2.ka4"));
        QCOMPARE(plan.problems[size_t(i)].p.kanji, outcome(2, 2 * i, false).p.kanji);
    }
    // then the most overdue for their interval: set 1's, nine days late
    for (int i = 5; i < 10; ++i) QCOMPARE(plan.problems[size_t(i)].set_file, QStringLiteral("よみかき1.ka4"));
    QCOMPARE(plan.problems[0].p.mondai, outcome(2, 0, false).p.mondai);
    QCOMPARE(plan.problems[0].p.iti, outcome(2, 0, false).p.iti);
    // writing: nothing answered in it, nothing due
    const drill_plan none = choose_review(rows, drill_kind::writing, t0);
    QVERIFY(none.problems.empty());
    QVERIFY(choose_review({}, drill_kind::reading, t0).problems.empty());
}

void tst_answer_record::missed_most_sorted()
{
    std::vector<answer_drill> drills{drill_of(1, "xxo", t0), drill_of(1, "xoo", t0.addDays(1)),
                                     drill_of(1, "x", t0.addDays(2), drill_kind::writing),
                                     drill_of(2, "ox", t0.addDays(3))};
    const std::vector<answer_row> rows = answer_rows(drills);
    std::vector<missed_kanji> m = missed_most(rows);
    QCOMPARE(m.size(), size_t(3));
    QCOMPARE(m[0].kanji, outcome(1, 0, false).p.kanji);
    QCOMPARE(m[0].missed, 3);
    QCOMPARE(m[0].asked, 3);
    QCOMPARE(m[0].last_missed, t0.addDays(2));
    QCOMPARE(m[1].kanji, outcome(1, 1, false).p.kanji);  // 1 of 2 ties with 1 of 1: by kanji
    QCOMPARE(missed_most(rows, drill_kind::writing).size(), size_t(1));
    QCOMPARE(missed_most(rows, drill_kind::reading)[0].missed, 2);
    sort_missed(m, missed_order::rate);
    QCOMPARE(m[0].rate(), 1.0);
    QCOMPARE(m[1].rate(), 1.0);
    QCOMPARE(m[2].rate(), 0.5);
    // equal rates: more misses first
    QCOMPARE(m[0].missed, 3);
    sort_missed(m, missed_order::last_missed);
    QCOMPARE(m[0].kanji, outcome(2, 1, false).p.kanji);
    sort_missed(m, missed_order::missed, false);
    QCOMPARE(m[2].missed, 3);
}

void tst_answer_record::class_totals()
{
    QTemporaryDir dir;
    mkanji2 st;
    st.kojin = true;
    const QStringList names{QStringLiteral("たろう"), QStringLiteral("はなこ"), QStringLiteral("a/b")};
    st.namae = names[0];
    QCOMPARE(record_answers(st, {outcome(1, 0, false), outcome(1, 1, false)}, dir.path(), t0), save_outcome::saved);
    st.namae = names[1];
    QCOMPARE(record_answers(st, {outcome(1, 0, false), outcome(1, 1, true)}, dir.path(), t0.addDays(1)),
             save_outcome::saved);
    QCOMPARE(record_answers(st, {outcome(1, 0, false)}, dir.path(), t0.addDays(2)), save_outcome::saved);
    st.kojin = false;
    QCOMPARE(record_answers(st, {outcome(1, 1, false)}, dir.path(), t0), save_outcome::saved);
    const std::vector<learner_answers> la = read_class_answers(dir.path(), names);
    QCOMPARE(la.size(), size_t(2));
    const std::vector<missed_kanji> m = class_missed_most(la);
    QCOMPARE(m.size(), size_t(2));
    QCOMPARE(m[0].kanji, outcome(1, 0, false).p.kanji);
    QCOMPARE(m[0].missed, 3);
    QCOMPARE(m[0].learners, 2);
    QCOMPARE(m[0].last_missed, t0.addDays(2));
    QCOMPARE(m[1].missed, 1);
    QCOMPARE(m[1].asked, 2);
    QCOMPARE(m[1].learners, 1);
    // with the shared record
    const std::vector<missed_kanji> all = class_missed_most(read_class_answers(dir.path(), names, true));
    QCOMPARE(all[1].missed, 2);
    QCOMPARE(all[1].learners, 2);
}

FUDEMARU_TEST_MAIN(tst_answer_record)
#include "tst_answer_record.moc"
