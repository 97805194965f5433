// Many programs on one program folder, as a classroom on a file server runs
// them: each child process below is this test program started again with
// --child, running the code the screens run (the score screen's opening, the
// learner list's add) into the one folder.
#include "core/answer_record.h"
#include "core/file_lock.h"
#include "core/learners.h"
#include "core/pending_rows.h"
#include "core/program_folder.h"
#include "core/score_record.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "results/frmtokuten.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

int env_int(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// --- the children ---------------------------------------------------------

// `record FOLDER COUNT TAG`: COUNT finished drills, each through the score
// screen's opening, with naiyou "よむ,TAG-i" so every row can be told apart;
// the drill's ten answers come from the set "TAG-i" (its answer record).
int child_record(const QString& folder, int count, const QString& tag)
{
    for (int i = 0; i < count; ++i) {
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        test_program t;
        t.app.program_folder = folder;
        t.st.seiseki_siyou = true;
        t.st.kiroku_mati = true;
        t.st.seikai_su = int16_t(i % 11);
        t.st.naiyou = QStringLiteral("よむ,%1-%2").arg(tag).arg(i);
        for (int k = 0; k < 10; ++k)
            t.st.last_drill.push_back({QStringLiteral("%1-%2").arg(tag).arg(i),
                                       make_problem(drill_kind::reading, QStringLiteral("もんだい%1").arg(k),
                                                    QStringLiteral("字%1").arg(k), 1, 2),
                                       k < t.st.seikai_su});
        frmtokuten f(t.app);
        f.Form_Load();
        QCoreApplication::processEvents();
        if (!t.ask.shown.empty()) {
            std::fprintf(stderr, "child %s: told %s\n", qPrintable(tag), qPrintable(t.ask.texts().join('|')));
            return 1;
        }
    }
    return 0;
}

// `learners FOLDER COUNT TAG`: COUNT new learners TAG-i, as the learner screen adds them.
int child_learners(const QString& folder, int count, const QString& tag)
{
    for (int i = 0; i < count; ++i) {
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        learner_store s;
        s.read(folder);
        if (s.add(folder, QStringLiteral("%1-%2").arg(tag).arg(i)) != add_outcome::added) {
            std::fprintf(stderr, "child %s: learner %d not added\n", qPrintable(tag), i);
            return 1;
        }
    }
    return 0;
}

// `loop FOLDER TAG`: records without pause until killed.
int child_loop(const QString& folder, const QString& tag)
{
    mkanji2 st;
    st.seikai_su = 5;
    for (int i = 0;; ++i) {
        st.naiyou = QStringLiteral("よむ,%1-%2").arg(tag).arg(i);
        score_record rec;
        record_finished_drill(rec, st, folder, QDate(2027, 1, 5));
    }
}

// `paced FOLDER COUNT TAG`: one drill a second; prints how long each recording took
// (lock, read, replace) and how it went.
int child_paced(const QString& folder, int count, const QString& tag)
{
    mkanji2 st;
    st.seikai_su = 7;
    QThread::usleep(QRandomGenerator::global()->bounded(1000000));
    QElapsedTimer pace;
    pace.start();
    for (int i = 0; i < count; ++i) {
        st.naiyou = QStringLiteral("よむ,%1-%2").arg(tag).arg(i);
        score_record rec;
        QElapsedTimer t;
        t.start();
        const save_outcome o = record_finished_drill(rec, st, folder, QDate(2027, 1, 5));
        std::printf("%s %d %.3f\n", qPrintable(st.naiyou), int(o), double(t.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        const qint64 next = qint64(i + 1) * 1000 - pace.elapsed();
        if (next > 0) QThread::msleep(next);
    }
    return 0;
}

int child_main(const QStringList& a)
{
    // as the program does at start: a folder that cannot keep programs apart is known
    if (!a.value(3).isEmpty()) set_locks_trusted(probe_sharing(a.value(3)).holds());
    if (a.value(2) == u"paced") return child_paced(a.value(3), a.value(4).toInt(), a.value(5));
    if (a.value(2) == u"record") return child_record(a.value(3), a.value(4).toInt(), a.value(5));
    if (a.value(2) == u"learners") return child_learners(a.value(3), a.value(4).toInt(), a.value(5));
    if (a.value(2) == u"loop") return child_loop(a.value(3), a.value(4));
    return 2;
}

// --- the parent -----------------------------------------------------------

struct child_group {
    std::vector<std::unique_ptr<QProcess>> procs;
    void start(const QStringList& args)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args);
        procs.push_back(std::move(p));
    }
    // true when every child ended by itself with 0
    bool wait_all(int ms = 240000)
    {
        bool ok = true;
        for (auto& p : procs) {
            if (!p->waitForFinished(ms)) {
                p->kill();
                p->waitForFinished();
                ok = false;
            }
            ok = ok && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        }
        procs.clear();
        return ok;
    }
};

QStringList contents_of(const score_load& got)
{
    QStringList out;
    for (const score_row& r : got.rows) out << r[3];
    return out;
}

// Files of the folder that are neither the records nor the learner files: a
// lock left behind, a temporary file of a replace, a pending drill.
QStringList litter(const QString& folder)
{
    QStringList out;
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.endsWith(u".lock") || !(f.endsWith(u".dat") || f.endsWith(u".kot"))) out << f;
    return out;
}

// Every file below a folder with its bytes.
QMap<QString, QByteArray> tree(const QString& folder)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        m[p] = QFileInfo(p).isDir() ? QByteArray("<folder>") : (f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
    }
    return m;
}

}

class tst_shared_folder : public QObject {
    Q_OBJECT
private slots:
    void drills_recorded_at_once();
    void learners_added_at_once();
    void grade_table_edit_keeps_rows_of_others();
    void killed_while_holding_the_lock();
    void busy_lock_keeps_the_row_pending();
    void no_lock_to_be_had_keeps_the_row();
    void thirty_programs_for_a_minute();
    void hostile_names_stay_in_the_folder_data();
    void hostile_names_stay_in_the_folder();
};

// 4 programs x 25 drills into one minnade.dat: exactly 100 rows, each once;
// and into minnade.kot beside it: the 100 drills' 1000 answers, each drill once.
void tst_shared_folder::drills_recorded_at_once()
{
    const int rounds = env_int("FUDEMARU_SHARED_ROUNDS", 2);
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir;
        child_group c;
        for (int p = 0; p < 4; ++p) c.start({"record", dir.path(), "25", QStringLiteral("p%1").arg(p)});
        QVERIFY(c.wait_all());
        score_store s;
        const score_load got = s.read(file_in(dir.path(), shared_score_file_name));
        QVERIFY(!got.damaged);
        QCOMPARE(int(got.rows.size()), 100);
        QSet<QString> seen;
        for (const QString& n : contents_of(got)) seen.insert(n);
        QCOMPARE(seen.size(), 100);
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 25; ++i) QVERIFY(seen.contains(QStringLiteral("よむ,p%1-%2").arg(p).arg(i)));
        const answer_load answers = read_answer_file(file_in(dir.path(), shared_answer_file_name));
        QVERIFY(!answers.damaged);
        QCOMPARE(int(answers.drills.size()), 100);
        QSet<QString> drills;
        for (const answer_drill& d : answers.drills) {
            QCOMPARE(d.answers.size(), size_t(10));
            for (const drill_outcome& o : d.answers) QCOMPARE(o.set_file, d.answers[0].set_file);
            drills.insert(d.answers[0].set_file);
        }
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 25; ++i) QVERIFY(drills.contains(QStringLiteral("p%1-%2").arg(p).arg(i)));
        QCOMPARE(litter(dir.path()), QStringList());
    }
}

// 8 programs x 10 new learners: 80 names, each with its own count-0 file.
void tst_shared_folder::learners_added_at_once()
{
    const int rounds = env_int("FUDEMARU_SHARED_ROUNDS", 2);
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir;
        child_group c;
        for (int p = 0; p < 8; ++p) c.start({"learners", dir.path(), "10", QStringLiteral("L%1").arg(p)});
        QVERIFY(c.wait_all());
        learner_store s;
        const learner_load got = s.read(dir.path());
        QVERIFY(!got.damaged);
        QCOMPARE(got.names.size(), 80);
        QCOMPARE(QSet<QString>(got.names.begin(), got.names.end()).size(), 80);
        for (const QString& n : got.names) {
            QFile f(file_in(dir.path(), learner_score_file_name(n)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray(" 0 \r\n"));
        }
        QCOMPARE(litter(dir.path()), QStringList());
    }
}

// The grade table opened from the cover while two programs record: its OK
// renames the result it showed as the newest and keeps every row the others added.
void tst_shared_folder::grade_table_edit_keeps_rows_of_others()
{
    QTemporaryDir dir;
    test_program t;
    t.app.program_folder = dir.path();
    {
        score_record first;
        t.st.naiyou = QStringLiteral("よむ,はじめ");
        QCOMPARE(record_finished_drill(first, t.st, dir.path(), QDate(2027, 1, 5)), save_outcome::saved);
    }
    frmkekka f(t.app);
    f.Form_Load();
    QCOMPARE(f.kaisu, int16_t(1));
    child_group c;
    for (int p = 0; p < 2; ++p) c.start({"record", dir.path(), "10", QStringLiteral("q%1").arg(p)});
    // OK while they are half way
    const QString path = file_in(dir.path(), shared_score_file_name);
    QElapsedTimer clock;
    clock.start();
    while (score_store().read(path).rows.size() < 6 && clock.elapsed() < 60000) QThread::msleep(5);
    control<QLineEdit>(f, "txtnamae")->setText(QStringLiteral("そら"));
    control<QPushButton>(f, "op1", 3)->click();
    f.cmdok_Click();
    QVERIFY(c.wait_all());
    QVERIFY(t.ask.shown.empty());
    const score_load got = score_store().read(path);
    QCOMPARE(int(got.rows.size()), 21);
    QCOMPARE(got.rows[0][0], QStringLiteral("そら"));
    QCOMPARE(got.rows[0][2], QStringLiteral("４年"));
    QCOMPARE(got.rows[0][3], QStringLiteral("よむ,はじめ"));
    const QStringList contents = contents_of(got);
    QCOMPARE(QSet<QString>(contents.begin(), contents.end()).size(), 21);
}

// A program killed at any moment, inside the lock or not, leaves the record
// whole (old or new) and holds up the next one only briefly.
void tst_shared_folder::killed_while_holding_the_lock()
{
    const int kills = env_int("FUDEMARU_KILLS", 15);
    QTemporaryDir dir;
    const QString path = file_in(dir.path(), shared_score_file_name);
    mkanji2 st;
    st.seikai_su = 3;
    qint64 slowest = 0;
    int rows = 0;
    for (int k = 0; k < kills; ++k) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {"--child", "loop", dir.path(), QStringLiteral("k%1").arg(k)});
        QVERIFY(p.waitForStarted());
        // let it get going, then kill it at a random moment of its loop
        QThread::msleep(150 + QRandomGenerator::global()->bounded(100));
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        const score_load before = score_store().read(path);
        QVERIFY(!before.damaged);
        QVERIFY(int(before.rows.size()) >= rows);
        // it may have erased nothing, so the record only grows; past 100 we start again
        if (before.rows.size() > 90) {
            score_record r;
            r.load(path);
            QCOMPARE(r.erase(), file_error::none);
        }
        QElapsedTimer clock;
        clock.start();
        score_record rec;
        st.naiyou = QStringLiteral("よむ,after-%1").arg(k);
        QCOMPARE(record_finished_drill(rec, st, dir.path(), QDate(2027, 1, 5)), save_outcome::saved);
        slowest = std::max(slowest, clock.elapsed());
        const score_load after = score_store().read(path);
        QVERIFY(!after.damaged);
        QCOMPARE(after.rows.back()[3], st.naiyou);
        rows = int(after.rows.size());
        // no lock left over; a kill between writing the replacement and renaming it
        // may leave that temporary file (never the record itself half written)
        QStringList left = litter(dir.path());
        left.removeIf([](const QString& f) {
            return f.startsWith(shared_score_file_name + u'.') && !f.endsWith(u".lock");
        });
        QCOMPARE(left, QStringList());
    }
    qInfo("the next program after a kill waited at most %lld ms", slowest);
    QVERIFY(slowest < lock_wait.count());
}

// 30 programs each record once a second for a minute into one minnade.dat; a
// teacher's program takes the results out every two seconds (under the lock, as
// any change), so the record never fills. Every saved row is kept exactly once.
// Takes a minute: FUDEMARU_LOAD=1 runs it.
void tst_shared_folder::thirty_programs_for_a_minute()
{
    if (qEnvironmentVariableIsEmpty("FUDEMARU_LOAD")) QSKIP("a minute long: FUDEMARU_LOAD=1 runs it");
    const int programs = env_int("FUDEMARU_LOAD_PROGRAMS", 30);
    const int seconds = env_int("FUDEMARU_LOAD_SECONDS", 60);
    QTemporaryDir dir;
    const QString path = file_in(dir.path(), shared_score_file_name);
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int p = 0; p < programs; ++p) {
        auto proc = std::make_unique<QProcess>();
        proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc->start(QCoreApplication::applicationFilePath(),
                    {"--child", "paced", dir.path(), QString::number(seconds), QStringLiteral("p%1").arg(p)});
        procs.push_back(std::move(proc));
    }
    QStringList taken;
    auto take_out = [&] {
        file_lock lock(path);
        QCOMPARE(lock.acquire(), file_lock::state::held);
        score_store s;
        const score_load now = s.read(path);
        QVERIFY(!now.damaged);
        for (const score_row& r : now.rows) taken << r[3];
        QCOMPARE(s.erase(path), file_error::none);
    };
    auto running = [&] {
        for (auto& p : procs)
            if (p->state() != QProcess::NotRunning) return true;
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    while (running() && clock.elapsed() < (seconds + 60) * 1000) {
        for (auto& p : procs)
            if (p->state() != QProcess::NotRunning) p->waitForFinished(2000 / programs);
        take_out();
    }
    take_out();
    std::vector<double> ms;
    QStringList saved;
    int other = 0;
    for (auto& p : procs) {
        if (p->state() != QProcess::NotRunning) QVERIFY(p->waitForFinished(5000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() != 3) continue;
            if (f[1].toInt() == int(save_outcome::saved)) saved << QString::fromUtf8(f[0]);
            else ++other;
            ms.push_back(f[2].toDouble());
        }
    }
    QCOMPARE(other, 0);
    QCOMPARE(saved.size(), programs * seconds);
    std::sort(saved.begin(), saved.end());
    std::sort(taken.begin(), taken.end());
    QCOMPARE(taken, saved);
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], p90 = ms[ms.size() * 9 / 10], worst = ms.back();
    qInfo("%d programs x %d s: %zu recordings, lock + read + replace: median %.2f ms, p90 %.2f ms, max %.2f ms",
          programs, seconds, ms.size(), median, p90, worst);
}

// Another program holds the lock and does not let go (it lives and keeps its
// lock fresh): the finished drill waits the bounded time, painting goes on and
// the saving is shown meanwhile; the row is then kept in a pending file, no box
// comes, and the next program that gets the lock puts it into the record.
void tst_shared_folder::busy_lock_keeps_the_row_pending()
{
    test_program t;
    const QString path = t.path(shared_score_file_name);
    t.write_bytes(shared_score_file_name, "0\r\n");
    file_lock other(path);
    QCOMPARE(other.acquire(), file_lock::state::held);
    int ticks = 0, told = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    file_lock::set_wait_notice([&](bool on) { told += on ? 1 : 0; });
    mkanji2 st;
    st.naiyou = QStringLiteral("よむ,まつ");
    st.seikai_su = 4;
    score_record rec;
    // well past the stale age: a lock kept fresh is not taken for a dead program's
    rec.wait = std::chrono::milliseconds(2 * lock_stale.count());
    QElapsedTimer clock;
    clock.start();
    rec.load(current_score_file(st, t.folder()));
    rec.add(drill_result(st, QDate(2027, 1, 5), grade_text(0)));
    QCOMPARE(rec.save(), save_outcome::saved);
    const qint64 waited = clock.elapsed();
    file_lock::set_wait_notice({});
    QVERIFY2(waited >= rec.wait.count() - 50, qPrintable(QString::number(waited)));
    QVERIFY2(ticks > waited / 20 / 2, qPrintable(QString("%1 ticks in %2 ms").arg(ticks).arg(waited)));
    QCOMPARE(told, 1);
    QCOMPARE(t.read_bytes(shared_score_file_name), QByteArray("0\r\n"));
    QCOMPARE(int(pending_rows_of(path).size()), 1);
    // what the table shows from the cover meanwhile: the pending row too
    score_record shown;
    shown.load(path);
    QCOMPARE(int(shown.rows().size()), 1);
    other.release();

    st.naiyou = QStringLiteral("よむ,つぎ");
    score_record next;
    QCOMPARE(record_finished_drill(next, st, t.folder(), QDate(2027, 1, 5)), save_outcome::saved);
    const score_load got = score_store().read(path);
    QCOMPARE(contents_of(got), (QStringList{"よむ,まつ", "よむ,つぎ"}));
    QCOMPARE(litter(t.folder()), QStringList());
}

// Something that is no lock of ours where the lock goes (a folder, a link): no
// waiting on it, the row is kept pending, the record is not written without a
// lock; once it is gone the row goes in.
void tst_shared_folder::no_lock_to_be_had_keeps_the_row()
{
    for (const bool link : {false, true}) {
        test_program t;
        const QString path = t.path(shared_score_file_name);
        if (link) QVERIFY(QFile::link(t.path("elsewhere"), path + ".lock"));
        else QVERIFY(QDir(t.folder()).mkpath(shared_score_file_name + ".lock/inside"));
        mkanji2 st;
        st.naiyou = QStringLiteral("よむ,まど");
        QElapsedTimer clock;
        clock.start();
        score_record rec;
        QCOMPARE(record_finished_drill(rec, st, t.folder(), QDate(2027, 1, 5)), save_outcome::saved);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(int(pending_rows_of(path).size()), 1);
        if (link) QFile::remove(path + ".lock");
        else QDir(path + ".lock").removeRecursively();
        QVERIFY(!QFileInfo::exists(t.path("elsewhere")));
        score_record again;
        again.load(path);
        QCOMPARE(again.save(), save_outcome::saved);
        QCOMPARE(contents_of(score_store().read(path)), QStringList{"よむ,まど"});
        QCOMPARE(litter(t.folder()), QStringList());
    }
}

// A hand-edited learner list with names that would lead out of the folder.
void tst_shared_folder::hostile_names_stay_in_the_folder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("parent folder") << QStringLiteral("/../outside");
    QTest::addRow("slash") << QStringLiteral("a/b");
    QTest::addRow("dot dot slash") << QStringLiteral("../outside");
    QTest::addRow("backslash") << QStringLiteral("..\\outside");
    QTest::addRow("NUL") << QString::fromUtf16(u"a\u0000/../outside", 14);
    // as long as a list that is read at all may hold
    QTest::addRow("255 KiB") << QString(max_record_file_size - 1024, u'a');
}

void tst_shared_folder::hostile_names_stay_in_the_folder()
{
    QFETCH(QString, name);
    QTemporaryDir outer;
    const QString folder = outer.path() + "/program";
    QVERIFY(QDir().mkpath(folder + "/k4a"));
    QVERIFY(QDir().mkpath(outer.path() + "/k4"));
    // what a name could reach: files beside and above the program folder
    for (const QString& p : {outer.path() + "/outside.dat", outer.path() + "/k4/outside.dat",
                             folder + "/k4a/b.dat", outer.path() + "/k4a/b.dat"}) {
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1\r\n\"x\"\r\n\"x\"\r\n\"x\"\r\n\"x\"\r\n\"x\"\r\n");
    }
    test_program t;
    t.app.program_folder = folder;
    {
        record_writer w;
        w.print(int16_t(1));
        w.print(name);
        QCOMPARE(w.commit(file_in(folder, learner_list_file_name)), file_error::none);
    }
    const auto before = tree(outer.path());

    // chosen on the learner screen: shown, and taken
    frmsiyousya who(t.app);
    who.Form_Load();
    QCOMPARE(control<QListWidget>(who, "List1")->count(), 1);
    QCOMPARE(control<QListWidget>(who, "List1")->item(0)->text().size(), name.size());
    who.Command2_Click();
    QCOMPARE(t.st.namae, name);
    QVERIFY(t.st.kojin);

    // a finished drill: not recorded, with the usual box
    t.st.seiseki_siyou = true;
    t.st.kiroku_mati = true;
    t.st.naiyou = QStringLiteral("よむ,よみかき１");
    {
        frmtokuten score(t.app);
        score.Form_Load();
        QTRY_COMPARE(int(t.ask.shown.size()), 1);
        QCOMPARE(t.ask.shown[0].text, QStringLiteral("せいせきを　ほぞんできませんでした。"));
    }
    // the grade table from the cover: empty, OK and erase refused with their boxes
    t.st.kiroku_mati = false;
    t.ask.shown.clear();
    {
        QWidget cover;
        cover.show();
        frmkekka table(t.app, &cover);
        table.Form_Load();
        QCOMPARE(table.kaisu, int16_t(0));
        table.cmdok_Click();
        t.ask.script = {answer::yes};
        table.cmdkesu_Click();
        QCOMPARE(t.ask.texts(), (QStringList{"せいせきを　ほぞんできませんでした。", "成績を消していいですか。",
                                             "せいせきを　けせませんでした。"}));
    }
    QCOMPARE(tree(outer.path()), before);

    // deleted on the learner screen: it leaves the list, no file anywhere is touched
    t.ask.shown.clear();
    t.ask.script = {answer::yes};
    frmsiyousya again(t.app);
    again.Form_Load();
    again.cmddel_Click();
    QCOMPARE(control<QListWidget>(again, "List1")->count(), 0);
    auto after = tree(outer.path());
    const QString list = folder + "/" + learner_list_file_name;
    QCOMPARE(after.value(list), QByteArray(" 0 \r\n"));
    after.remove(list);
    auto expected = before;
    expected.remove(list);
    QCOMPARE(after, expected);
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        QTemporaryDir home;
        use_test_environment(home);
        QApplication app(argc, argv);
        return child_main(app.arguments());
    }
    QTemporaryDir home;
    use_test_environment(home);
    QApplication app(argc, argv);
    install_font_substitutes();
    install_japanese_translation();
    tst_shared_folder tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_shared_folder.moc"
