#include "file_lock.h"

#include "record_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <climits>
#include <map>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

std::function<void(bool)>& wait_notice()
{
    static std::function<void(bool)> notice;
    return notice;
}

QByteArray host_name()
{
    QByteArray h = QSysInfo::machineHostName().toUtf8();
    return h.isEmpty() ? QByteArray("?") : h;
}

// what the lock path is now: missing, a plain file, or something else
enum class lock_kind { missing, file, other, unknown };

lock_kind kind_of(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return errno == ENOENT ? lock_kind::missing : lock_kind::unknown;
    return S_ISREG(st.st_mode) ? lock_kind::file : lock_kind::other;
}

// The lock's content, opened without following a link and closed at once: a
// file held open cannot be deleted on some servers. Read past the page cache
// where the file system allows it (O_DIRECT): a second mount of a network
// folder may keep showing a lock's old content for seconds. Empty when
// unreadable.
// Whether the folder of path lies on a FUSE file system (sshfs, smbnetfs): only
// there is a lock read past the cache. On a local disk a direct read would
// first write the lock's fresh bytes out, as slow as a sync.
bool on_fuse(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(".");
    struct statfs fs {};
    constexpr long fuse_magic = 0x65735546;
    return ::statfs(folder.constData(), &fs) == 0 && long(fs.f_type) == fuse_magic;
}

QByteArray folder_of(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArray(".");
}

thread_local bool read_direct = false;

// Whether the folder of path is reached through smbnetfs, where two mounts
// both "win" an exclusive create of one name but not a mkdir. Elsewhere the
// lock file alone holds; a folder made beside it would even hurt on sshfs,
// whose other mounts keep seeing a removed folder for some 20 s.
bool smb_by_fuse(const QByteArray& path)
{
    static std::mutex m;
    static std::map<QByteArray, bool> known;
    const QByteArray folder = folder_of(path);
    std::lock_guard<std::mutex> l(m);
    if (const auto it = known.find(folder); it != known.end()) return it->second;
    char real[PATH_MAX];
    const QByteArray at = ::realpath(folder.constData(), real) ? QByteArray(real) : folder;
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    QByteArray best_point, best_type;
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : info.readAll().split('\n')) {
            // id parent dev root point options ... - type source ...
            const QList<QByteArray> f = line.split(' ');
            const qsizetype dash = f.indexOf("-");
            if (f.size() < 5 || dash < 0 || dash + 1 >= f.size()) continue;
            const QByteArray point = QByteArray(f[4]).replace("\\040", " ");
            const bool under = at == point || point == "/" || at.startsWith(point + '/');
            if (under && point.size() >= best_point.size()) {
                best_point = point;
                best_type = f[dash + 1];
            }
        }
    }
    const bool smb = best_type.startsWith("fuse.smb");
    known[folder] = smb;
    return smb;
}

// The lock goes to every account of a class that shares the folder (its group,
// group write where the folder has it), so any of them can take away a lock a
// dead program of another account left.
void share_lock_file(int fd, const QByteArray& path)
{
    const int folder = ::open(folder_of(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    share_with_folder(fd, folder, 0644);
    ::close(folder);
}

void share_lock_folder(const QByteArray& path)
{
    struct stat parent {}, st {};
    if (::stat(folder_of(path).constData(), &parent) != 0 || ::lstat(path.constData(), &st) != 0) return;
    if (st.st_gid != parent.st_gid && ::chown(path.constData(), uid_t(-1), parent.st_gid) == 0) st.st_gid = parent.st_gid;
    if (st.st_gid == parent.st_gid && (parent.st_mode & S_IWGRP) && !(parent.st_mode & S_ISVTX))
        ::chmod(path.constData(), (st.st_mode & 07777) | S_IRWXG);
}

QByteArray read_lock(const QByteArray& path, bool* regular = nullptr)
{
    if (regular) *regular = true;
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    for (const int direct : {read_direct ? O_DIRECT : 0, 0}) {
        const int fd = ::open(path.constData(), flags | direct);
        if (fd < 0) {
            if (direct && errno == EINVAL) continue;
            if (regular && errno == ELOOP) *regular = false;
            return {};
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (regular) *regular = false;
            ::close(fd);
            return {};
        }
        // aligned as a direct read wants it
        alignas(4096) static thread_local char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        ::close(fd);
        if (n < 0 && direct && errno == EINVAL) continue;
        return n > 0 ? QByteArray(buf, int(std::min<ssize_t>(n, 512))) : QByteArray();
    }
    return {};
}

// The pause before try `i` of something a server refused for a moment: growing
// from 5 ms to 200 ms, some 2.5 s in all over 16 tries.
void pause_before(int i)
{
    QThread::usleep(unsigned(std::min(5000 + 15000 * i, 200000)));
}

// Whether the lock at path is the one of token, asked by its holder as it lets
// go: a lock it cannot read for a moment (a server that refuses an open while
// another client deletes or writes it) is read again, so that a lock of ours
// is not left behind for the others to wait out.
bool still_ours(const QByteArray& path, const QByteArray& token)
{
    for (int i = 0; i < 16; ++i) {
        const QByteArray c = read_lock(path);
        if (!c.isEmpty()) return c.split('\n').value(3).split('-').value(0) == token;
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return false;
        pause_before(i);
    }
    return false;
}

// 0, or the errno of the write that failed
int write_all(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += n;
    }
    return 0;
}

// A holder on this machine whose process is gone.
bool dead_here(const QByteArray& content)
{
    const QList<QByteArray> lines = content.split('\n');
    if (lines.size() < 3 || lines[2] != host_name()) return false;
    bool ok = false;
    const long long pid = lines[0].toLongLong(&ok);
    if (!ok || pid <= 0) return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Some servers refuse to delete a file another client has open at that moment
// (a program reading the lock to see whether it is alive): tried again for a while.
bool unlink_soon(const QByteArray& path)
{
    for (int i = 0; i < 16; ++i) {
        if (::unlink(path.constData()) == 0 || errno == ENOENT) return true;
        pause_before(i);
    }
    return false;
}

// The same for a lock folder: its owner file, deleted while another client
// still had it open, lingers a moment and keeps the folder from being empty.
bool rmdir_soon(const QByteArray& path)
{
    for (int i = 0; i < 16; ++i) {
        if (::rmdir(path.constData()) == 0 || errno == ENOENT) return true;
        if (errno != ENOTEMPTY && errno != EBUSY && errno != EEXIST) return false;
        pause_before(i);
    }
    return false;
}

QByteArray new_token()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

}

namespace {
std::atomic<bool> trusted_locks{true};
}

void set_locks_trusted(bool trusted) { trusted_locks = trusted; }
bool locks_trusted() { return trusted_locks; }

create_answer classify_create_error(int e)
{
    switch (e) {
    case 0:
        return create_answer::made;
    case EEXIST:
        return create_answer::taken;
    // the folder takes no new file: no other program can change a file there either
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case EACCES:
        return create_answer::unavailable;
    // EPERM (a lost race on sshfs), EBUSY, EIO, and whatever else: not a reason to go on without it
    default:
        return create_answer::retry;
    }
}

// Rewrites the lock every lock_refresh while it is held, so another PC sees it alive.
struct file_lock::refresher {
    std::mutex m;
    std::condition_variable cv;
    bool stop = false;
    std::thread worker;
    std::atomic<unsigned> counter;

    // first counts on from `from`: a lock handed from one refresher to the next
    // keeps changing
    refresher(const QList<QByteArray>& paths, const QByteArray& token, unsigned from = 0) : counter(from)
    {
        const bool direct = read_direct;
        worker = std::thread([this, paths, token, direct] {
            read_direct = direct;
            std::unique_lock<std::mutex> l(m);
            std::chrono::milliseconds next = lock_refresh;
            while (!cv.wait_for(l, next, [this] { return stop; })) {
                const unsigned now = ++counter;
                bool all = true;
                for (const QByteArray& path : paths) {
                    const QByteArray was = read_lock(path);
                    // only our own is rewritten: one taken from us is another's now
                    if (!was.isEmpty() && was.split('\n').value(3).split('-').value(0) != token) continue;
                    const int fd = was.isEmpty() ? -1 : ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
                    const bool done = fd >= 0 && write_all(fd, file_lock::content(host_name(), ::getpid(), token, now)) == 0;
                    if (fd >= 0) ::close(fd);
                    all = all && done;
                }
                // a server that refused for a moment is asked again soon: the
                // others must see the lock change well within lock_stale
                next = all ? lock_refresh : std::chrono::milliseconds(100);
            }
        });
    }
    ~refresher()
    {
        {
            std::lock_guard<std::mutex> l(m);
            stop = true;
        }
        cv.notify_all();
        worker.join();
    }
};

file_lock::file_lock(const QString& path) : lock_path(path + QStringLiteral(".lock")) {}

file_lock::~file_lock() { release(); }

void file_lock::set_wait_notice(std::function<void(bool)> notice) { wait_notice() = std::move(notice); }

QByteArray file_lock::content(const QByteArray& host, long long pid, const QByteArray& token, unsigned counter)
{
    // the lines a lock file of Qt's has (pid, program, host, a fourth line), so
    // an older copy of this program reads it too; the fourth changes at each refresh
    QByteArray c = QByteArray::number(pid) + "\nfudemaru4\n" + host + '\n' + token + '-' + QByteArray::number(counter) + '\n';
    // always the same length: a reader with a stale size still reads it whole
    if (c.size() < 160) c += QByteArray(160 - c.size(), ' ');
    return c;
}

namespace {

// What a waiting program has seen of one lock: its content, since when by this
// program's own clock.
struct stale_watch {
    QByteArray seen;
    QElapsedTimer since;
    // A holder that died on this machine goes after a second; any other when
    // nothing changed for lock_stale. The second: a second mount of the same
    // folder may show an old holder's content for a while after it is gone.
    bool stale(const QByteArray& now)
    {
        if (now != seen || !since.isValid()) {
            seen = now;
            since.start();
        }
        return (dead_here(now) && since.elapsed() >= 1000) || since.elapsed() >= lock_stale.count();
    }
};

bool owned_by(const QByteArray& content, const QByteArray& token)
{
    return content.split('\n').value(3).split('-').value(0) == token;
}

// Takes away a lock judged stale: moved aside under a name of our own first, so
// that a lock made afresh in between is not the one deleted; the content is
// looked at again under the new name (a name never seen before is read afresh
// through a cache) and a lock that turns out to be another's is put back.
void take_away(const QByteArray& path, const QByteArray& judged, bool folder)
{
    const QByteArray aside = path + ".stale-" + new_token();
    // several waiters judge one dead lock at once: one that comes late must
    // not move away the lock another has just made in its place
    if (read_lock(folder ? path + "/owner" : path) != judged) return;
    if (::rename(path.constData(), aside.constData()) != 0) return;
    const QByteArray owner = folder ? aside + "/owner" : aside;
    const auto remove_aside = [&] {
        if (folder) {
            unlink_soon(owner);
            rmdir_soon(aside);
        } else {
            unlink_soon(aside);
        }
    };
    if (read_lock(owner) == judged) {
        remove_aside();
        return;
    }
    if (!folder && (::link(aside.constData(), path.constData()) == 0 || errno == EEXIST)) ::unlink(aside.constData());
    // a new lock stands in its place already: the one moved aside has lost
    // (its holder sees another's owner and steps back) and goes
    else if (::rename(aside.constData(), path.constData()) != 0 && folder) remove_aside();
}

}

file_lock::state file_lock::acquire(std::chrono::milliseconds limit) { return acquire(limit, {}); }

file_lock::state file_lock::acquire(std::chrono::milliseconds limit, const std::function<bool()>& needless)
{
    if (holding) return state::held;
    const QByteArray path = QFile::encodeName(lock_path);
    // The folder beside the lock file is made first: some SMB clients let two
    // PCs both make one file name "exclusively", but not one folder. The lock
    // file itself is what an older copy of the program looks at.
    const QByteArray folder = path + ".d";
    const QByteArray owner = folder + "/owner";
    read_direct = on_fuse(path);
    const bool guarded = read_direct && smb_by_fuse(path);
    const QDeadlineTimer deadline(limit);
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    int tries = 0;
    qint64 next_look = 0;
    bool have_folder = !guarded;
    stale_watch folder_watch, file_watch;
    state result = state::busy;
    token = new_token();
    // the folder taken from us while we waited (judged dead): ours no more
    auto lost_folder = [&] {
        if (!guarded) return false;
        const QByteArray o = read_lock(owner);
        return !owned_by(o, token) && (!o.isEmpty() || kind_of(folder) == lock_kind::missing);
    };
    auto give_up_folder = [&] {
        if (!have_folder || !guarded) return;
        fresh.reset();
        if (still_ours(owner, token)) unlink_soon(owner);
        rmdir_soon(folder);
        have_folder = false;
    };
    for (;;) {
        if (!have_folder) {
            const int made = ::mkdir(folder.constData(), 0777) == 0 ? 0 : errno;
            const create_answer a = classify_create_error(made);
            if (a == create_answer::made) {
                have_folder = true;
                share_lock_folder(folder);
                const int fd = ::open(owner.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
                const int written = fd >= 0 ? write_all(fd, content(host_name(), ::getpid(), token, 0)) : errno;
                if (fd >= 0) {
                    share_lock_file(fd, owner);
                    ::close(fd);
                }
                // kept alive while the lock file is waited for too: a holder of
                // the folder that looks dead to the others would lose it to them
                if (written == 0) fresh = std::make_unique<refresher>(QList<QByteArray>{owner}, token);
                if (written != 0) {
                    give_up_folder();
                    if (classify_create_error(written) == create_answer::unavailable) {
                        result = state::unavailable;
                        break;
                    }
                }
            } else if (a == create_answer::unavailable && kind_of(folder) == lock_kind::missing) {
                // a lock of another program may still be there (deleting works on a full disk)
                result = state::unavailable;
                break;
            } else {
                struct stat st {};
                if (::lstat(folder.constData(), &st) == 0 && !S_ISDIR(st.st_mode)) {
                    result = state::unusable;
                    break;
                }
                if (a != create_answer::retry) {
                    const QByteArray now = read_lock(owner);
                    if (folder_watch.stale(now)) {
                        take_away(folder, now, true);
                        folder_watch = stale_watch{};
                        continue;
                    }
                    // the lock file of a dead holder is watched meanwhile too: once
                    // its folder is ours, it need not be waited out a second time
                    if (kind_of(path) == lock_kind::file) file_watch.stale(read_lock(path));
                }
            }
        }
        if (have_folder) {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            const create_answer a = classify_create_error(fd >= 0 ? 0 : errno);
            if (a == create_answer::made) {
                const int written = write_all(fd, content(host_name(), ::getpid(), token, 0));
                share_lock_file(fd, path);
                ::close(fd);
                if (written == 0 && lost_folder()) {
                    ::unlink(path.constData());
                    fresh.reset();
                    have_folder = false;
                    folder_watch = stale_watch{};
                    continue;
                }
                if (written == 0) {
                    holding = true;
                    const unsigned from = fresh ? fresh->counter.load() : 0;
                    fresh.reset();
                    fresh = std::make_unique<refresher>(guarded ? QList<QByteArray>{path, owner} : QList<QByteArray>{path}, token, from);
                    result = state::held;
                    break;
                }
                ::unlink(path.constData());
                // a full disk takes the name but not the bytes
                if (classify_create_error(written) == create_answer::unavailable) {
                    give_up_folder();
                    result = state::unavailable;
                    break;
                }
            } else if (a == create_answer::unavailable && kind_of(path) != lock_kind::file) {
                give_up_folder();
                result = state::unavailable;
                break;
            }
            if (lost_folder()) {
                fresh.reset();
                have_folder = false;
                folder_watch = stale_watch{};
                continue;
            }
            const lock_kind k = kind_of(path);
            if (k == lock_kind::other) {
                give_up_folder();
                result = state::unusable;
                break;
            }
            if (k == lock_kind::file) {
                bool regular = true;
                const QByteArray now = read_lock(path, &regular);
                if (!regular) {
                    give_up_folder();
                    result = state::unusable;
                    break;
                }
                // another copy's lock, or one left by a program of ours that died
                if (file_watch.stale(now)) {
                    take_away(path, now, false);
                    file_watch = stale_watch{};
                    continue;
                }
            }
        }
        if (deadline.hasExpired()) break;
        if (needless && waited.elapsed() >= next_look) {
            next_look = waited.elapsed() + 250;
            if (needless()) break;
        }
        if (!told && waited.elapsed() > 300 && wait_notice()) {
            told = true;
            wait_notice()(true);
        }
        // apart a little at random, so programs that met once do not meet again.
        // On a network folder every look at the lock is a round trip to the
        // server and holds the lock open there for a moment, which keeps its
        // holder from rewriting or deleting it: a waiter looks less often the
        // longer it waits, from every 20 ms to every 100 ms.
        const int longest = read_direct ? std::min(100, 20 + 10 * tries++) : 5;
        const int shortest = read_direct ? 20 : 2;
        int pause_us = 1000 * shortest + int(QRandomGenerator::global()->bounded(1000 * (longest - shortest) + 1));
        const bool ui = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
        do {
            constexpr int step = 10;
            if (ui) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, step);
            const int now = std::min(pause_us, 20000);
            QThread::usleep(unsigned(now));
            pause_us -= now;
        } while (pause_us > 0);
    }
    if (result != state::held) give_up_folder();
    if (told) wait_notice()(false);
    return result;
}

void file_lock::release()
{
    if (!holding) return;
    fresh.reset();
    const QByteArray path = QFile::encodeName(lock_path);
    const QByteArray folder = path + ".d";
    const QByteArray owner = folder + "/owner";
    // only our own: a lock taken from us (judged stale) belongs to its new holder
    if (still_ours(path, token)) unlink_soon(path);
    if (still_ours(owner, token)) {
        unlink_soon(owner);
        rmdir_soon(folder);
    }
    holding = false;
}
