// A classroom on one program folder: many programs finishing a drill, or adding a
// learner, at one moment, through the screens' own code, on whatever file system the
// folder is on (a local disk, or a network mount made by mounts.sh beside this).
//
//   class_folder drive KIND PROGRAMS ROUNDS SLOW LABEL BACK MOUNT...
//       KIND record|learner. Each round makes a fresh folder in BACK (the server's
//       side of the mounts) and starts PROGRAMS copies of this program, spread over
//       the MOUNTs (the same folder as the PCs see it), that all save at once; with
//       SLOW 1 every fsync takes 400 ms (the preload library in NETFS_SLOW_FSYNC); with
//       NETFS_AHEAD_S, the clock of the second mount's PC runs that far ahead.
//       Prints one table line; exits 0 only when nothing was lost, doubled or told.
//   class_folder kill BACK MOUNT_A MOUNT_B KILLS
//       a program recording without pause through MOUNT_B (as another PC) killed at
//       a random moment of a (slowed) save, KILLS times; each time a program through
//       MOUNT_A records next and must be saved, quickly.
//   class_folder record FOLDER TAG | learner FOLDER NAME | unlearn FOLDER NAME |
//                look FOLDER record|learner
//       one score screen, one learner added, one learner removed, the grade table
//       or the learner screen opened only to look; prints
//       "saved|box:TEXT MS". With a line "go AT" first on stdin (--wait): waits for
//       it, then for the wall clock to reach AT (ms since the epoch).
//   class_folder excl BACK MOUNT_A MOUNT_B COUNT
//       how often two PCs creating one name with O_EXCL at one moment both win.
//   class_folder inspect FOLDER record|learner   what the folder holds, as the table counts it
#include "core/cp932.h"
#include "core/file_lock.h"
#include "core/learners.h"
#include "core/program_folder.h"
#include "core/score_record.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "results/frmtokuten.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// --- one program ----------------------------------------------------------

// Waits for the parent's "go AT" line, then for the clock to reach AT: every
// program has started and built its screen before any of them saves.
void wait_for_go()
{
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    if (!std::getline(std::cin, line)) std::exit(3);
    const qint64 at = QByteArray::fromStdString(line).mid(3).toLongLong();
    // the machine's clock, past a clock made to run ahead for the test
    const auto now = [] {
        timespec t{};
        ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    while (now() < at) {
    }
}

// What the program told the pupil (the boxes), after the events that bring them up.
QString told(test_program& t, const QStringList& expected_questions = {})
{
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    QStringList boxes;
    for (const shown_message& m : t.ask.shown)
        if (!expected_questions.contains(m.text)) boxes << m.text;
    return boxes.join(u'|');
}

void report(const QString& box, qint64 ms)
{
    std::printf("%s %lld\n", box.isEmpty() ? "saved" : qPrintable(QStringLiteral("box:") + QString(box).replace(u' ', u'_')),
                ms);
    std::fflush(stdout);
}

// What the program's start-up finds of the folder: whether its locks can be trusted
// (its box about that is the start-up's, not a save's).
void check_at_start(const QString& folder)
{
    const folder_sharing found = probe_sharing(folder);
    set_locks_trusted(found.holds());
}

int one_program(const QString& what, const QString& folder, const QString& arg, bool wait)
{
    check_at_start(folder);
    test_program t;
    t.app.program_folder = folder;
    t.st.seiseki_siyou = true;
    t.st.seikai_su = 7;
    QElapsedTimer clock;
    if (what == u"record") {
        t.st.naiyou = QStringLiteral("よむ,") + arg;
        frmtokuten f(t.app);
        if (wait) wait_for_go();
        clock.start();
        f.Form_Load();
        const qint64 ms = clock.elapsed();
        report(told(t), ms);
        return 0;
    }
    frmsiyousya f(t.app);
    if (what == u"learner") {
        if (wait) wait_for_go();
        clock.start();
        f.Form_Load();
        control<QPushButton>(f, "Option3")->click();
        control<QLineEdit>(f, "Text1")->setText(arg);
        f.Command2_Click();
        const qint64 ms = clock.elapsed();
        report(told(t), ms);
        return 0;
    }
    if (what == u"unlearn") {
        f.Form_Load();
        auto* list = control<QListWidget>(f, "List1");
        const auto found = list->findItems(arg, Qt::MatchExactly);
        if (found.isEmpty()) {
            report(QStringLiteral("not listed"), 0);
            return 0;
        }
        list->setCurrentItem(found.front());
        t.ask.script = {answer::yes};
        clock.start();
        f.cmddel_Click();
        const qint64 ms = clock.elapsed();
        report(told(t, {QStringLiteral("消していいですか。")}), ms);
        return 0;
    }
    if (what == u"look") {
        // a later look at the folder: the grade table from the cover, or the learner screen
        if (arg == u"learner") {
            f.Form_Load();
        } else {
            frmkekka table(t.app);
            table.Form_Load();
        }
        report(told(t), 0);
        return 0;
    }
    return 2;
}

// Records without pause until killed; each saved drill's tag goes to stdout as it is saved.
int loop_program(const QString& folder, const QString& tag)
{
    check_at_start(folder);
    mkanji2 st;
    st.seikai_su = 5;
    for (int i = 0;; ++i) {
        st.naiyou = QStringLiteral("よむ,%1-%2").arg(tag).arg(i);
        score_record rec;
        if (record_finished_drill(rec, st, folder, QDate(2027, 1, 5)) == save_outcome::saved) {
            std::printf("%s\n", qPrintable(st.naiyou.mid(3)));
            std::fflush(stdout);
        }
    }
}

// `excl FOLDER COUNT START`: at START + i × 50 ms (ms since the epoch) creates
// "excl-i" with O_EXCL; prints each i it won.
int excl_program(const QString& folder, int count, qint64 start)
{
    for (int i = 0; i < count; ++i) {
        while (QDateTime::currentMSecsSinceEpoch() < start + i * 50) {
        }
        const QByteArray name = QFile::encodeName(folder + QStringLiteral("/excl-%1").arg(i));
        const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (fd >= 0) {
            ::close(fd);
            std::printf("%d\n", i);
        }
    }
    std::fflush(stdout);
    return 0;
}

// --- what a folder holds --------------------------------------------------

struct folder_state {
    QStringList contents;  // score rows' content, without "よむ,", or the listed learners
    bool whole = true;     // read without damage, every byte valid code page 932
    QStringList locks;     // lock files left
    QStringList other;     // files of neither the program nor a lock
    QStringList damaged_copies;
    QStringList pending;   // changes a program left in a file of their own beside the record
};

// The file's bytes alone (no other file the program may keep beside it), read as
// the program reads them: whole when every byte is code page 932, the lines end
// in CR LF and the counts match what follows.
struct file_bytes {
    QByteArray bytes;
    bool exists = false, readable = false;
};

file_bytes bytes_in(const QString& path)
{
    QFile f(path);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) return {{}, true, false};
    return {f.readAll(), true, true};
}

bool whole_cp932(const file_bytes& b)
{
    bool ok = false;
    cp932::decode(b.bytes, &ok);
    return b.readable && ok && (b.bytes.isEmpty() || b.bytes.endsWith("\r\n"));
}

folder_state inspect(const QString& folder, bool learners)
{
    folder_state s;
    const file_bytes b = bytes_in(file_in(folder, learners ? learner_list_file_name : shared_score_file_name));
    record_reader in;
    in.open_bytes(b.bytes);
    if (!b.exists) {
        // nothing kept at all: no rows, and nothing broken either
    } else if (learners) {
        const learner_load got = read_learner_list(in);
        s.contents = got.names;
        s.whole = !got.damaged && got.error == file_error::none && whole_cp932(b);
        for (const QString& n : got.names) {
            QFile f(file_in(folder, learner_score_file_name(n)));
            if (!f.open(QIODevice::ReadOnly) || f.readAll() != " 0 \r\n") s.other << learner_score_file_name(n) + "?";
        }
    } else {
        const score_load got = read_score_records(in);
        for (const score_row& r : got.rows) s.contents << (r[3].startsWith(u"よむ,") ? r[3].mid(3) : r[3]);
        s.whole = !got.damaged && got.error == file_error::none && whole_cp932(b);
    }
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot)) {
        if (f.contains(u".lock")) s.locks << f;
        else if (f.contains(u".damaged")) s.damaged_copies << f;
        else if (f.endsWith(u".pending")) s.pending << f;
        else if (f != shared_score_file_name && f != learner_list_file_name && !(f.startsWith(u"k4") && f.endsWith(u".dat")))
            s.other << f;
    }
    return s;
}

// --- the parent -----------------------------------------------------------

struct outcome {
    QString box;  // empty: saved without a word
    qint64 ms = -1;
};

outcome parse(const QByteArray& out)
{
    outcome o;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("saved ") || line.startsWith("box:")) {
            const int sp = line.lastIndexOf(' ');
            o.box = line.startsWith("saved ") ? QString() : QString::fromUtf8(line.mid(4, sp - 4));
            o.ms = line.mid(sp + 1).toLongLong();
        }
    }
    if (o.ms < 0) o.box = QStringLiteral("(no answer)");
    return o;
}

// With slow, every fsync takes 400 ms; with ahead, the clock runs ahead by
// NETFS_AHEAD_S (the libraries NETFS_SLOW_FSYNC and NETFS_CLOCK_AHEAD name).
QProcessEnvironment child_env(bool slow, bool ahead = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList preload;
    for (const auto& [wanted, var] : {std::pair{slow, "NETFS_SLOW_FSYNC"}, std::pair{ahead, "NETFS_CLOCK_AHEAD"}}) {
        if (!wanted) continue;
        const QString lib = env.value(QString::fromLatin1(var));
        if (lib.isEmpty()) qFatal("%s names no preload library", var);
        preload << lib;
    }
    if (!preload.isEmpty()) env.insert(QStringLiteral("LD_PRELOAD"), preload.join(u':'));
    if (ahead) env.insert(QStringLiteral("NETFS_CLOCK_AHEAD_S"), env.value(QStringLiteral("NETFS_AHEAD_S")));
    return env;
}

// the seconds the clock of the second PC runs ahead (NETFS_AHEAD_S), 0 when it is right
int clock_ahead() { return qEnvironmentVariableIntValue("NETFS_AHEAD_S"); }

// This program with these arguments, as another PC of the classroom when asked for
// and the machine can (NETFS_OTHER_PC: the wrapper of mounts.sh).
void start_program(QProcess& p, const QStringList& args, bool other_pc)
{
    const QString wrapper = qEnvironmentVariable("NETFS_OTHER_PC");
    if (other_pc && !wrapper.isEmpty()) p.start(wrapper, QStringList{QCoreApplication::applicationFilePath()} + args);
    else p.start(QCoreApplication::applicationFilePath(), args);
}

QString percentile_text(std::vector<qint64> v)
{
    if (v.empty()) return QStringLiteral("-");
    std::sort(v.begin(), v.end());
    return QStringLiteral("%1/%2/%3").arg(v[v.size() / 2]).arg(v[std::min(v.size() - 1, v.size() * 9 / 10)]).arg(v.back());
}

int drive(const QString& kind, int programs, int rounds, bool slow, const QString& label, const QString& back,
          const QStringList& mounts)
{
    const bool learners = kind == u"learner";
    QStringList kept_per_round;
    int boxes = 0, locks = 0, doubled = 0, foreign = 0, broken = 0, damaged_copies = 0, pending = 0, other = 0;
    std::vector<qint64> times;
    QStringList box_texts, notes;
    QString check;  // what the start-up check of the folder found, through the first mount
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        const QString sub = QStringLiteral("%1-%2-%3-%4-%5-%6")
                                .arg(label, kind)
                                .arg(programs)
                                .arg(QString(slow ? "slow" : "plain") + (clock_ahead() ? "-ahead" : ""))
                                .arg(round)
                                .arg(QDateTime::currentMSecsSinceEpoch());
        if (!QDir(back).mkpath(sub)) qFatal("cannot make %s in %s", qPrintable(sub), qPrintable(back));
        QFile::setPermissions(back + "/" + sub, QFileDevice::Permissions(0x7777));
        if (check.isEmpty()) check = probe_sharing(mounts[0] + "/" + sub).holds() ? "locks hold" : "locks do not hold";
        std::vector<std::unique_ptr<QProcess>> procs;
        QStringList expected;
        for (int p = 0; p < programs; ++p) {
            const QString tag = learners ? QStringLiteral("せいと%1-%2").arg(round).arg(p) : QStringLiteral("%1-%2").arg(label).arg(p);
            expected << tag;
            auto proc = std::make_unique<QProcess>();
            const bool second_pc = p % mounts.size() == 1;
            proc->setProcessEnvironment(child_env(slow, second_pc && clock_ahead() != 0));
            proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // half the programs on each mount, each mount a PC of its own
            start_program(*proc, {kind, mounts[p % mounts.size()] + "/" + sub, tag, "--wait"}, second_pc);
            procs.push_back(std::move(proc));
        }
        // every program up and its screen built; then all go at one moment
        for (auto& p : procs) {
            QElapsedTimer c;
            c.start();
            while (!p->canReadLine() && c.elapsed() < 60000 && p->state() != QProcess::NotRunning) p->waitForReadyRead(100);
            p->readLine();
        }
        const QByteArray go = "go " + QByteArray::number(QDateTime::currentMSecsSinceEpoch() + 100) + "\n";
        for (auto& p : procs) p->write(go);
        for (auto& p : procs) p->waitForBytesWritten(1000);
        int kept = 0;
        for (int p = 0; p < programs; ++p) {
            QProcess& proc = *procs[size_t(p)];
            if (!proc.waitForFinished(180000)) {
                proc.kill();
                proc.waitForFinished();
            }
            const outcome o = parse(proc.readAllStandardOutput());
            if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
                notes << QStringLiteral("program %1 ended with %2").arg(p).arg(proc.exitCode());
            if (!o.box.isEmpty()) {
                ++boxes;
                if (!box_texts.contains(o.box)) box_texts << o.box;
            }
            if (o.ms >= 0) times.push_back(o.ms);
        }
        // counted on the server's side: what every PC will see once its caches have gone
        const auto count_kept = [&](const folder_state& st) {
            int n = 0;
            for (const QString& e : expected) n += st.contents.contains(e);
            return n;
        };
        // (a lock is counted as the programs left it, before anybody else comes by)
        const folder_state at_once = inspect(back + "/" + sub, learners);
        const int kept_at_once = count_kept(at_once);
        // then one more program only looks at the folder (what a later pupil or the
        // teacher does): a row left aside by a save may be taken in then
        {
            QProcess look;
            look.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            look.start(QCoreApplication::applicationFilePath(), {"look", mounts[0] + "/" + sub, kind});
            look.waitForFinished(120000);
        }
        const folder_state s = inspect(back + "/" + sub, learners);
        for (const QString& e : expected) {
            const int n = int(s.contents.count(e));
            kept += n > 0;
            doubled += std::max(0, n - 1);
        }
        for (const QString& c : s.contents) foreign += !expected.contains(c);
        broken += !s.whole;
        locks += int(at_once.locks.size());
        damaged_copies += int(s.damaged_copies.size());
        other += int(s.other.size());
        pending += int(s.pending.size());
        for (const QString& l : at_once.locks + s.other + s.damaged_copies) notes << sub + "/" + l;
        kept_per_round << (kept == kept_at_once ? QString::number(kept) : QStringLiteral("%1→%2").arg(kept_at_once).arg(kept));
        ok = ok && kept == programs;
    }
    ok = ok && boxes == 0 && locks == 0 && doubled == 0 && foreign == 0 && broken == 0 && damaged_copies == 0;
    // label, kind, programs, fsync, rows kept per round / expected (a→b: a when the
    // programs had ended, b after a later look), boxes, locks left, doubled or strange
    // rows, files not whole, save time median/p90/max
    std::printf("| %-6s | %-7s | %d | %-5s | %s / %d | %d | %d | %d | %s | %s | %s |\n", qPrintable(label),
                learners ? "learner" : "drill", programs,
                qPrintable(QString(slow ? "400ms" : "-") + (clock_ahead() && mounts.size() > 1 ? QStringLiteral(", clock +%1 s").arg(clock_ahead()) : QString())), qPrintable(kept_per_round.join(u',')),
                programs, boxes, locks, doubled + foreign, broken ? qPrintable(QStringLiteral("%1 not whole").arg(broken)) : "whole",
                qPrintable(percentile_text(times)),
                qPrintable(QStringLiteral("%1 .damaged, %2 pending, %3 other; %4").arg(damaged_copies).arg(pending).arg(other).arg(check)));
    std::fflush(stdout);
    for (const QString& b : box_texts) std::fprintf(stderr, "   box: %s\n", qPrintable(b));
    for (const QString& n : notes.mid(0, 12)) std::fprintf(stderr, "   left: %s\n", qPrintable(n));
    return ok ? 0 : 1;
}

int kill_test(const QString& back, const QString& mount_a, const QString& mount_b, int kills)
{
    const QString sub = QStringLiteral("kill-%1").arg(QDateTime::currentMSecsSinceEpoch());
    QDir(back).mkpath(sub);
    QFile::setPermissions(back + "/" + sub, QFileDevice::Permissions(0x7777));
    QStringList reported;  // saved, as the killed programs said
    std::vector<qint64> waits;
    int boxes = 0, failures = 0;
    for (int k = 0; k < kills; ++k) {
        QProcess p;
        p.setProcessEnvironment(child_env(true));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // on the other PC, when there are two mounts: its lock cannot be seen as dead by
        // its process id, only by its age
        start_program(p, {"loop", mount_b + "/" + sub, QStringLiteral("k%1").arg(k)}, mount_a != mount_b);
        if (!p.waitForStarted()) return 2;
        // inside a save most of the time: each takes a slowed fsync or two
        QThread::msleep(700 + QRandomGenerator::global()->bounded(900));
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
            if (!l.isEmpty()) reported << QString::fromUtf8(l);
        // the next pupil, on this PC
        QProcess next;
        next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString tag = QStringLiteral("after-%1").arg(k);
        next.start(QCoreApplication::applicationFilePath(), {"record", mount_a + "/" + sub, tag});
        next.waitForFinished(120000);
        const outcome o = parse(next.readAllStandardOutput());
        if (!o.box.isEmpty()) {
            ++boxes;
            std::fprintf(stderr, "   after kill %d: box %s\n", k, qPrintable(o.box));
        }
        waits.push_back(o.ms);
        // a full record takes no more: start again where it nears the limit
        const folder_state s = inspect(back + "/" + sub, false);
        for (const QString& r : reported)
            if (!s.contents.contains(r)) {
                ++failures;
                std::fprintf(stderr, "   after kill %d: row %s, saved before, is gone\n", k, qPrintable(r));
            }
        if (!s.contents.contains(tag)) {
            ++failures;
            std::fprintf(stderr, "   after kill %d: the next program's row is not in the record\n", k);
        }
        if (!s.whole) {
            ++failures;
            std::fprintf(stderr, "   after kill %d: the record is not whole\n", k);
        }
        for (const QString& c : s.contents)
            if (s.contents.count(c) > 1) {
                ++failures;
                std::fprintf(stderr, "   after kill %d: row %s doubled\n", k, qPrintable(c));
                break;
            }
        if (!s.locks.isEmpty()) {
            ++failures;
            std::fprintf(stderr, "   after kill %d: lock left: %s\n", k, qPrintable(s.locks.join(' ')));
        }
        if (s.contents.size() > 80) {
            score_record r;
            r.load(file_in(mount_a + "/" + sub, shared_score_file_name));
            r.erase();
            reported.clear();
        }
    }
    const qint64 worst = *std::max_element(waits.begin(), waits.end());
    std::printf("killed %d times mid-save: the next program saved in %s ms (median/p90/max), "
                "%d boxes, %d faults\n",
                kills, qPrintable(percentile_text(waits)), boxes, failures);
    // a dead program on another PC may hold the others up only a few seconds
    return boxes == 0 && failures == 0 && worst < 10000 ? 0 : 1;
}

// Two PCs create one name with O_EXCL at the same moment, COUNT times: how often
// both are told they made it (the file system cannot hold a lock file then).
int excl_test(const QString& back, const QString& mount_a, const QString& mount_b, int count)
{
    const QString sub = QStringLiteral("excl-%1").arg(QDateTime::currentMSecsSinceEpoch());
    QDir(back).mkpath(sub);
    QFile::setPermissions(back + "/" + sub, QFileDevice::Permissions(0x7777));
    const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
    QProcess a, b;
    start_program(a, {"excl-child", mount_a + "/" + sub, QString::number(count), start}, false);
    start_program(b, {"excl-child", mount_b + "/" + sub, QString::number(count), start}, true);
    a.waitForFinished(120000);
    b.waitForFinished(120000);
    const auto won = [](QProcess& p) {
        QSet<int> s;
        for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
            if (!l.isEmpty()) s.insert(l.toInt());
        return s;
    };
    const QSet<int> wa = won(a), wb = won(b);
    std::printf("O_EXCL from two mounts: both won %lld of %d, neither %d\n", qlonglong(QSet<int>(wa).intersect(wb).size()),
                count, count - int(QSet<int>(wa).unite(wb).size()));
    return 0;
}

int run(const QStringList& a)
{
    const QString what = a.value(1);
    if (what == u"record" || what == u"learner" || what == u"unlearn" || what == u"look")
        return one_program(what, a.value(2), a.value(3), a.value(4) == u"--wait");
    if (what == u"loop") return loop_program(a.value(2), a.value(3));
    if (what == u"drive" && a.size() >= 9)
        return drive(a[2], a[3].toInt(), a[4].toInt(), a[5] == u"1", a[6], a[7], a.mid(8));
    if (what == u"excl-child") return excl_program(a.value(2), a.value(3).toInt(), a.value(4).toLongLong());
    if (what == u"excl" && a.size() == 6) return excl_test(a[2], a[3], a[4], a[5].toInt());
    if (what == u"kill" && a.size() == 6) return kill_test(a[2], a[3], a[4], a[5].toInt());
    if (what == u"inspect" && a.size() == 4) {
        const folder_state s = inspect(a[2], a[3] == u"learner");
        std::printf("contents %s\nwhole %d\nlocks %s\nother %s\n", qPrintable(s.contents.join(u'|')), int(s.whole),
                    qPrintable(s.locks.join(u' ')), qPrintable((s.other + s.damaged_copies).join(u' ')));
        return 0;
    }
    std::fprintf(stderr, "usage: see the head of class_folder.cpp\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    QTemporaryDir home;
    use_test_environment(home);
    QApplication app(argc, argv);
    return run(app.arguments());
}
