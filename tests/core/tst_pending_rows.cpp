// Finished drills kept in pending files beside a shared record, and how they
// go into it: each once, never doubled by two programs merging at once, a
// pending file gone only after the record was seen to hold it; a record read
// cut short for a moment is read again, not taken for damaged; a lock that
// fails for any reason but a read-only or full folder is never skipped.
#include "core/file_lock.h"
#include "core/pending_rows.h"
#include "core/program_folder.h"
#include "core/score_record.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <thread>

namespace {

score_row result(const QString& content, const QString& points = QStringLiteral("80点"))
{
    return {QString(), QStringLiteral("27/01/05"), QStringLiteral("１年"), content, points};
}

// A..Z: rows told apart by their content; x, y: the same drill result twice
score_row row_of(QChar c)
{
    if (c == u'x' || c == u'y') return result(QStringLiteral("よむ,同じ"));
    return result(QStringLiteral("よむ,") + c);
}

std::vector<score_row> rows_of(const QString& s)
{
    std::vector<score_row> r;
    for (const QChar c : s) r.push_back(row_of(c));
    return r;
}

// "-A p1B": a note row by row; a pending id before the row's letter
merge_note note_of(const QString& s)
{
    merge_note n;
    for (const QString& item : s.split(u' ', Qt::SkipEmptyParts))
        n.push_back({item.left(item.size() - 1) == u"-" ? QString() : item.left(item.size() - 1), row_print(row_of(item.back()))});
    return n;
}

// "p1B p2C": pending rows
std::vector<pending_row> pending_of(const QString& s)
{
    std::vector<pending_row> p;
    for (const QString& item : s.split(u' ', Qt::SkipEmptyParts))
        p.push_back({item.left(item.size() - 1), row_of(item.back())});
    return p;
}

QStringList ids(const std::vector<pending_row>& p)
{
    QStringList out;
    for (const pending_row& r : p) out << r.id;
    return out;
}

QStringList contents(const std::vector<score_row>& rows)
{
    QStringList out;
    for (const score_row& r : rows) out << r[3];
    return out;
}

QStringList contents_of_file(const QString& path) { return contents(score_store().read(path).rows); }

// A pending file as another program leaves it (written with a unique id).
QString leave_pending(const QString& record, const score_row& row, const QString& id)
{
    write_pending(record, id, pending_row_bytes({id, row}));
    return id;
}

QString id_at(int ms, int n) { return QStringLiteral("pc-1-%1-%2").arg(1800000000000LL + ms).arg(n, 16, 10, QLatin1Char('0')); }

QStringList litter(const QString& folder)
{
    QStringList out;
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot))
        if (!f.endsWith(u".dat")) out << f;
    return out;
}

}

class tst_pending_rows : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { set_locks_trusted(true); }
    void files_read_back_data();
    void files_read_back();
    void split_data();
    void split();
    void merges_data();
    void merges();
    void erase_takes_the_pending_rows_too();
    void own_pending_waits_for_a_later_read_where_locks_fail();
    void a_waiting_save_ends_once_another_merged_its_row();
    void read_cut_short_for_a_moment_is_not_damage();
    void lock_errors_data();
    void lock_errors();
    void stale_locks();
    void folder_check_finds_a_local_folder_holds();
};

// A pending file reads back exactly; anything else is no pending file.
void tst_pending_rows::files_read_back_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("row");
    const pending_row p{id_at(0, 1), {QStringLiteral("そら"), "27/01/05", "１年", "かく,よみかき２", "90点"}};
    const QByteArray good = pending_row_bytes(p);
    QTest::addRow("as written") << good << true;
    QTest::addRow("cut short") << good.left(good.size() - 12) << false;
    QTest::addRow("one field more") << good + "\"x\"\r\n" << false;
    QTest::addRow("blank lines after") << good + "\r\n\r\n" << false;
    QTest::addRow("LF line ends") << QByteArray(good).replace("\r\n", "\n") << false;
    QTest::addRow("another kind") << pending_learner_bytes({p.id, "そら"}) << false;
    QTest::addRow("bad id") << QByteArray(good).replace("pc-1", "pc/1") << false;
    QTest::addRow("version 2") << QByteArray(good).replace("\",1\r\n", "\",2\r\n") << false;
    QTest::addRow("not code page 932") << QByteArray(good).replace("90", "\x81\x7f") << false;
    QTest::addRow("empty") << QByteArray() << false;
}

void tst_pending_rows::files_read_back()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, row);
    const std::optional<pending_row> got = read_pending_row(bytes);
    QCOMPARE(got.has_value(), row);
    if (row) {
        QCOMPARE(got->id, id_at(0, 1));
        QCOMPARE(got->row[0], QStringLiteral("そら"));
        QCOMPARE(got->row[4], QStringLiteral("90点"));
    }
    const pending_learner l{id_at(0, 2), QStringLiteral("たろう")};
    QCOMPARE(read_pending_learner(pending_learner_bytes(l))->name, l.name);
    const merge_note n = note_of("-A p1B");
    QCOMPARE(int(read_merge_note(merge_note_bytes(n))->size()), 2);
    QCOMPARE(read_merge_note(merge_note_bytes(n))->at(1).id, QStringLiteral("p1"));
    QVERIFY(!read_merge_note(merge_note_bytes(n).left(30)).has_value());
}

// Which pending rows a record holds already. "none": no note file.
void tst_pending_rows::split_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QStringList>("in_record");
    QTest::addColumn<QStringList>("to_add");
    QTest::addRow("no note: the record holds no pending row") << "AB" << "none" << "p1B" << QStringList() << QStringList{"p1"};
    QTest::addRow("merged, file not yet gone") << "AB" << "-A p1B" << "p1B" << QStringList{"p1"} << QStringList();
    QTest::addRow("note written, record not replaced") << "A" << "-A p1B" << "p1B" << QStringList() << QStringList{"p1"};
    QTest::addRow("oldest pending first") << "A" << "-A" << "p1B p2C" << QStringList() << QStringList{"p1", "p2"};
    QTest::addRow("row added by a copy that keeps no note") << "AC" << "-A" << "p2C" << QStringList{"p2"} << QStringList();
    // two programs merged at once: A's record won, B's note
    QTest::addRow("two mergers, record of one, note of the other") << "AB" << "-A p2C" << "p1B p2C"
                                                                   << QStringList{"p1"} << QStringList{"p2"};
    // the same result twice: which file it was does not matter, how many does
    QTest::addRow("same result twice, one in") << "Ax" << "-A p2y" << "p1x p2y" << QStringList{"p2"} << QStringList{"p1"};
    QTest::addRow("same result twice, both in") << "Axy" << "-A p1x p2y" << "p1x p2y" << QStringList{"p1", "p2"}
                                                << QStringList();
    QTest::addRow("same result as an older row, no note") << "Ax" << "none" << "p1y" << QStringList() << QStringList{"p1"};
    QTest::addRow("note that cannot be read: matched by content") << "AB" << "" << "p1B p2C" << QStringList{"p1"}
                                                                  << QStringList{"p2"};
}

void tst_pending_rows::split()
{
    QFETCH(QString, record);
    QFETCH(QString, note);
    QFETCH(QString, pending);
    QFETCH(QStringList, in_record);
    QFETCH(QStringList, to_add);
    const std::optional<merge_note> n = note == u"none" ? std::nullopt : std::optional<merge_note>(note_of(note));
    const pending_split s = split_pending(rows_of(record), n, pending_of(pending));
    QCOMPARE(ids(s.in_record), in_record);
    QCOMPARE(ids(s.to_add), to_add);
    QCOMPARE(int(s.note.size()), record.size());
}

// A folder as a crash or another program left it; then a finished drill "Z"
// is saved. Afterwards: the record's rows, and nothing pending left over.
void tst_pending_rows::merges_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("note");     // empty: no note file
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("after");
    QTest::addRow("another program's pending row goes in before ours") << "A" << "" << "p1B" << "ABZ";
    QTest::addRow("crash after the record was replaced") << "AB" << "-A p1B" << "p1B" << "ABZ";
    QTest::addRow("crash after the note, before the record") << "A" << "-A p1B" << "p1B" << "ABZ";
    QTest::addRow("two mergers at once") << "AB" << "-A p2C" << "p1B p2C" << "ABCZ";
    QTest::addRow("same result twice, one lost by a race") << "Ax" << "-A p2y" << "p1x p2y" << "AxxZ";
    QTest::addRow("nothing pending") << "AB" << "" << "" << "ABZ";
}

void tst_pending_rows::merges()
{
    QFETCH(QString, record);
    QFETCH(QString, note);
    QFETCH(QString, pending);
    QFETCH(QString, after);
    test_program t;
    const QString path = t.path(shared_score_file_name);
    QCOMPARE(score_store().save(path, rows_of(record)), file_error::none);
    const QByteArray before = t.read_bytes(shared_score_file_name);
    if (!note.isEmpty()) QCOMPARE(write_merge_note(path, note_of(note)), file_error::none);
    for (const pending_row& p : pending_of(pending)) leave_pending(path, p.row, p.id);

    // what the table shows from the cover, before anything is saved: each row once
    score_record shown;
    shown.load(path);
    QCOMPARE(contents(shown.rows()), contents(rows_of(after.chopped(1))));
    QCOMPARE(t.read_bytes(shared_score_file_name), before);

    mkanji2 st;
    st.naiyou = row_of(u'Z')[3];
    st.seikai_su = 8;
    score_record rec;
    QCOMPARE(record_finished_drill(rec, st, t.folder(), QDate(2027, 1, 5)), save_outcome::saved);
    QCOMPARE(contents_of_file(path), contents(rows_of(after)));
    QCOMPARE(contents(rec.rows()), contents(rows_of(after)));
    QCOMPARE(litter(t.folder()), QStringList());
    // saved again: nothing comes twice
    score_record again;
    again.load(path);
    QCOMPARE(again.save(), save_outcome::saved);
    QCOMPARE(contents_of_file(path), contents(rows_of(after)));
}

// Erasing the record erases what was pending beside it (the table showed it):
// nothing of it comes back at the next save.
void tst_pending_rows::erase_takes_the_pending_rows_too()
{
    test_program t;
    const QString path = t.path(shared_score_file_name);
    QCOMPARE(score_store().save(path, rows_of("AB")), file_error::none);
    QCOMPARE(write_merge_note(path, note_of("-A p1B")), file_error::none);
    leave_pending(path, row_of(u'B'), "p1");
    leave_pending(path, row_of(u'C'), "p2");
    score_record rec;
    rec.load(path);
    QCOMPARE(contents(rec.rows()), contents(rows_of("ABC")));
    QCOMPARE(rec.erase(), file_error::none);
    QCOMPARE(t.read_bytes(shared_score_file_name), QByteArray("0\r\n"));
    QCOMPARE(litter(t.folder()), QStringList());
    mkanji2 st;
    st.naiyou = row_of(u'Z')[3];
    score_record next;
    QCOMPARE(record_finished_drill(next, st, t.folder(), QDate(2027, 1, 5)), save_outcome::saved);
    QCOMPARE(contents_of_file(path), contents(rows_of("Z")));
}

// Where locks cannot be trusted, a row goes into the record, but its pending
// file stays until a later change sees it there; a later change then lets it go.
void tst_pending_rows::own_pending_waits_for_a_later_read_where_locks_fail()
{
    set_locks_trusted(false);
    test_program t;
    const QString path = t.path(shared_score_file_name);
    mkanji2 st;
    st.naiyou = QStringLiteral("よむ,いち");
    score_record first;
    QCOMPARE(record_finished_drill(first, st, t.folder(), QDate(2027, 1, 5)), save_outcome::saved);
    QCOMPARE(contents_of_file(path), QStringList{"よむ,いち"});
    QCOMPARE(int(pending_rows_of(path).size()), 1);
    st.naiyou = QStringLiteral("よむ,に");
    score_record second;
    QCOMPARE(record_finished_drill(second, st, t.folder(), QDate(2027, 1, 5)), save_outcome::saved);
    QCOMPARE(contents_of_file(path), (QStringList{"よむ,いち", "よむ,に"}));
    const std::vector<pending_row> left = pending_rows_of(path);
    QCOMPARE(int(left.size()), 1);
    QCOMPARE(left[0].row[3], QStringLiteral("よむ,に"));
    // the record as another copy of the program reads it: the same two rows
    QCOMPARE(score_store().read(path).damaged, false);
}

// A save that waits for another program's lock is over as soon as that program
// has put the waiting one's pending row into the record and let its file go:
// long before the wait would end, saved, the row once.
void tst_pending_rows::a_waiting_save_ends_once_another_merged_its_row()
{
    test_program t;
    const QString path = t.path(shared_score_file_name);
    QCOMPARE(score_store().save(path, rows_of("A")), file_error::none);
    file_lock holder(path);
    QCOMPARE(holder.acquire(std::chrono::milliseconds(0)), file_lock::state::held);
    save_outcome got = save_outcome::failed;
    qint64 ms = -1;
    std::thread waiter([&] {
        mkanji2 st;
        st.naiyou = row_of(u'B')[3];
        score_record rec;
        QElapsedTimer c;
        c.start();
        got = record_finished_drill(rec, st, t.folder(), QDate(2027, 1, 5));
        ms = c.elapsed();
    });
    std::vector<pending_row> p;
    for (int i = 0; i < 300 && (p = pending_rows_of(path)).empty(); ++i) QThread::msleep(10);
    // the holder's merge, a while later: the row into the record, then its file goes
    QThread::msleep(600);
    const bool one_pending = p.size() == 1;
    if (one_pending) {
        std::vector<score_row> rows = rows_of("A");
        rows.push_back(p[0].row);
        score_store().save(path, rows);
        remove_pending(path, p[0].id);
    }
    waiter.join();
    QVERIFY(one_pending);
    QCOMPARE(got, save_outcome::saved);
    QVERIFY2(ms >= 500 && ms < 3000, qPrintable(QString::number(ms)));
    QCOMPARE(contents_of_file(path), contents(rows_of("AB")));
    holder.release();
    QCOMPARE(litter(t.folder()), QStringList());
}

// A record that another PC has just replaced can read cut short for a moment
// through this one: read again, it is whole, and nothing is kept as damaged.
// Cut short for good, it is damaged as before.
void tst_pending_rows::read_cut_short_for_a_moment_is_not_damage()
{
    test_program t;
    const QString path = t.path(shared_score_file_name);
    QCOMPARE(score_store().save(path, rows_of("ABC")), file_error::none);
    const QByteArray whole = t.read_bytes(shared_score_file_name);
    for (const bool for_good : {false, true}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(whole.left(whole.size() - 20));
        f.close();
        std::thread healer([&] {
            if (for_good) return;
            QThread::msleep(30);
            commit_bytes(path, whole);
        });
        mkanji2 st;
        st.naiyou = row_of(u'Z')[3];
        score_record rec;
        QCOMPARE(record_finished_drill(rec, st, t.folder(), QDate(2027, 1, 5)), save_outcome::saved);
        healer.join();
        QCOMPARE(rec.loaded().damaged, for_good);
        QCOMPARE(QFile::exists(path + ".damaged"), for_good);
        QCOMPARE(contents_of_file(path), for_good ? (QStringList{"よむ,A", "よむ,B", "よむ,Z"})
                                                  : (QStringList{"よむ,A", "よむ,B", "よむ,C", "よむ,Z"}));
    }
}

// Only a folder that takes no new file lets a change go on without its lock.
void tst_pending_rows::lock_errors_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("answer");
    QTest::addRow("made") << 0 << int(create_answer::made);
    QTest::addRow("EEXIST") << EEXIST << int(create_answer::taken);
    QTest::addRow("EROFS") << EROFS << int(create_answer::unavailable);
    QTest::addRow("ENOSPC") << ENOSPC << int(create_answer::unavailable);
    QTest::addRow("EDQUOT") << EDQUOT << int(create_answer::unavailable);
    QTest::addRow("EACCES") << EACCES << int(create_answer::unavailable);
    QTest::addRow("EPERM: a lost race on sshfs") << EPERM << int(create_answer::retry);
    QTest::addRow("EBUSY") << EBUSY << int(create_answer::retry);
    QTest::addRow("EIO") << EIO << int(create_answer::retry);
    QTest::addRow("ENOENT") << ENOENT << int(create_answer::retry);
    QTest::addRow("unknown") << 9999 << int(create_answer::retry);
}

void tst_pending_rows::lock_errors()
{
    QFETCH(int, error);
    QFETCH(int, answer);
    QCOMPARE(int(classify_create_error(error)), answer);
}

// A lock of a dead program on this machine goes after a second; one of another PC when
// its content has stayed the same for lock_stale, by this program's clock,
// whatever its time stamp says; one that its holder keeps rewriting stays.
void tst_pending_rows::stale_locks()
{
    test_program t;
    const QString path = t.path(shared_score_file_name);
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    auto plant = [&](const QByteArray& h, long long pid, unsigned counter) {
        QFile f(path + ".lock");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file_lock::content(h, pid, "abc", counter));
        f.close();
        // a time stamp far ahead: a PC whose clock is off
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime);
    };
    {
        plant(host, 999999999, 0);
        QElapsedTimer c;
        c.start();
        file_lock l(path);
        QCOMPARE(l.acquire(std::chrono::milliseconds(2000)), file_lock::state::held);
        QVERIFY2(c.elapsed() < 1500, qPrintable(QString::number(c.elapsed())));
    }
    QVERIFY(!QFile::exists(path + ".lock"));
    {
        plant("another-pc", 1, 0);
        QElapsedTimer c;
        c.start();
        file_lock l(path);
        QCOMPARE(l.acquire(std::chrono::milliseconds(lock_stale.count() + 2000)), file_lock::state::held);
        QVERIFY2(c.elapsed() >= lock_stale.count() - 100, qPrintable(QString::number(c.elapsed())));
    }
    {
        plant("another-pc", 1, 0);
        std::atomic<bool> stop{false};
        std::thread holder([&] {
            for (unsigned n = 1; !stop; ++n) {
                QThread::msleep(400);
                QFile f(path + ".lock");
                if (f.open(QIODevice::ReadWrite)) f.write(file_lock::content("another-pc", 1, "abc", n));
            }
        });
        file_lock l(path);
        QCOMPARE(l.acquire(std::chrono::milliseconds(lock_stale.count() + 1500)), file_lock::state::busy);
        stop = true;
        holder.join();
        QVERIFY(QFile::exists(path + ".lock"));
    }
    QVERIFY(QFile::remove(path + ".lock"));
    QStringList left = litter(t.folder());
    QCOMPARE(left, QStringList());
}

// The folder check's probe on a local disk: an exclusive create and a rename
// hold, nothing is said, and nothing of the probe stays behind.
void tst_pending_rows::folder_check_finds_a_local_folder_holds()
{
    test_program t;
    const folder_sharing found = probe_sharing(t.folder());
    QVERIFY(found.exclusive_create);
    QVERIFY(found.rename_over);
    QCOMPARE(sharing_fault_text(found, t.folder()), QString());
    QVERIFY(sharing_fault_text(folder_sharing{false, true}, t.folder()).contains(t.folder()));
    QCOMPARE(QDir(t.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

FUDEMARU_TEST_MAIN(tst_pending_rows)
#include "tst_pending_rows.moc"
