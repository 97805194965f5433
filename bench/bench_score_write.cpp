// What the score file's write is made of: the lock, the read of the file as it is
// now, the encoding, and the synced replace; against the floor of one synced
// replace of the same bytes with bare system calls. Usage: bench_score_write
// FOLDER [REPS]; FOLDER should be on the disk the program folder is on.
#include "core/file_lock.h"
#include "core/pending_rows.h"
#include "core/score_record.h"
#include "bare_replace.h"
#include "table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

template <class F>
double time_ms(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

std::vector<score_row> results(int n)
{
    std::vector<score_row> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({QStringLiteral("もりの　はなこ%1").arg(i % 10), QStringLiteral("26/12/20"), QStringLiteral("４年"),
                        QStringLiteral("よむ,よみかき１"), QStringLiteral("80点")});
    return rows;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString folder = a.value(1, QDir::currentPath());
    const int reps = a.value(2, QStringLiteral("300")).toInt();
    const bool header = !a.contains(QStringLiteral("--no-header"));
    const QString path = file_in(folder, QStringLiteral("k4bench_write.dat"));
    const std::vector<score_row> hundred = results(100), ninety_nine = results(99);
    score_store().save(path, hundred);
    const QByteArray bytes = score_records(hundred).bytes();
    const QByteArray bare = QFile::encodeName(file_in(folder, QStringLiteral("k4bench_bare.dat")));
    mkanji2 st;
    st.kojin = true;
    st.namae = QStringLiteral("bench_write");
    st.naiyou = QStringLiteral("よむ,よみかき１");
    st.seikai_su = 8;

    std::vector<double> floor, lock, read, encode, replace, store_save, drill;
    for (int i = 0; i < reps; ++i) {
        // interleaved, so that the disk's moods fall on every figure alike
        floor.push_back(time_ms([&] { bare_replace(bare, bytes); }));
        lock.push_back(time_ms([&] {
            file_lock l(path);
            l.acquire(std::chrono::milliseconds(0));
        }));
        score_store s;
        read.push_back(time_ms([&] { s.read(path); }));
        QByteArray b;
        encode.push_back(time_ms([&] { b = score_records(hundred).bytes(); }));
        replace.push_back(time_ms([&] { commit_bytes(path, b); }));
        store_save.push_back(time_ms([&] { s.save(path, hundred); }));
        // a finished drill recorded into 99 results, as the score screen does it
        score_store().save(path, ninety_nine);
        score_record rec;
        drill.push_back(time_ms([&] { record_finished_drill(rec, st, folder, QDate(2026, 12, 20)); }));
    }
    QFile::remove(path);
    QFile::remove(QFile::decodeName(bare));
    if (header) bench::print_header();
    bench::print_ms("file write: floor, bare synced replace, folder synced", floor, 1);
    bench::print_ms("file write: lock taken and let go", lock, 1);
    bench::print_ms("file write: score file read again (100 results)", read, 1);
    bench::print_ms("file write: 100 results encoded", encode, 1);
    bench::print_ms("file write: synced replace of the bytes", replace, 1);
    bench::print_ms("file write: encoded and replaced (score_store)", store_save, 1);
    bench::print_ms("file write: finished drill recorded (lock to unlock)", drill, 1);
    return 0;
}
