#include "file_lock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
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
// file held open cannot be deleted on some servers. Empty when unreadable.
QByteArray read_lock(const QByteArray& path, bool* regular = nullptr)
{
    if (regular) *regular = true;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (regular && errno == ELOOP) *regular = false;
        return {};
    }
    struct stat st {};
    QByteArray out;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) out = QByteArray(buf, int(n));
    } else if (regular) {
        *regular = false;
    }
    ::close(fd);
    return out;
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

    refresher(const QByteArray& path, const QByteArray& token)
    {
        worker = std::thread([this, path, token] {
            unsigned counter = 0;
            std::unique_lock<std::mutex> l(m);
            while (!cv.wait_for(l, lock_refresh, [this] { return stop; })) {
                // only our own lock is rewritten: one taken from us is another's now
                const QByteArray now = read_lock(path);
                if (now.split('\n').value(3).split('-').value(0) != token) return;
                const int fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
                if (fd < 0) return;
                write_all(fd, file_lock::content(host_name(), ::getpid(), token, ++counter));
                ::close(fd);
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

file_lock::state file_lock::acquire(std::chrono::milliseconds limit)
{
    if (holding) return state::held;
    const QByteArray path = QFile::encodeName(lock_path);
    const QDeadlineTimer deadline(limit);
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    // what the lock held when this program first saw it so, by its own clock
    QByteArray seen;
    QElapsedTimer seen_since;
    state result = state::busy;
    for (;;) {
        token = new_token();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const create_answer a = classify_create_error(fd >= 0 ? 0 : errno);
        if (a == create_answer::made) {
            const int written = write_all(fd, content(host_name(), ::getpid(), token, 0));
            ::close(fd);
            if (written == 0) {
                holding = true;
                fresh = std::make_unique<refresher>(path, token);
                result = state::held;
                break;
            }
            ::unlink(path.constData());
            // a full disk takes the name but not the bytes
            if (classify_create_error(written) == create_answer::unavailable) {
                result = state::unavailable;
                break;
            }
        } else if (a == create_answer::unavailable) {
            // a lock of another program may still be there (deleting works on a full disk)
            if (kind_of(path) != lock_kind::file) {
                result = state::unavailable;
                break;
            }
        }
        const lock_kind k = kind_of(path);
        if (k == lock_kind::other) {
            result = state::unusable;
            break;
        }
        if (k == lock_kind::file) {
            bool regular = true;
            const QByteArray now = read_lock(path, &regular);
            if (!regular) {
                result = state::unusable;
                break;
            }
            if (now != seen || !seen_since.isValid()) {
                seen = now;
                seen_since.start();
            }
            if (dead_here(now) || seen_since.elapsed() >= lock_stale.count()) {
                // moved aside under a name of our own first: a lock made afresh in
                // between is then not the one deleted
                const QByteArray aside = path + ".stale-" + new_token();
                if (::rename(path.constData(), aside.constData()) == 0) {
                    if (read_lock(aside) == now || now.isEmpty()) ::unlink(aside.constData());
                    // a fresh lock after all: put back where no newer one is
                    else if (::link(aside.constData(), path.constData()) == 0 || errno == EEXIST)
                        ::unlink(aside.constData());
                    else ::rename(aside.constData(), path.constData());
                }
                seen_since.invalidate();
                continue;
            }
        }
        if (deadline.hasExpired()) break;
        if (!told && waited.elapsed() > 300 && wait_notice()) {
            told = true;
            wait_notice()(true);
        }
        constexpr int step = 10;
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, step);
        // apart a little at random, so programs that met once do not meet again
        QThread::usleep(2000 + QRandomGenerator::global()->bounded(3000));
    }
    if (told) wait_notice()(false);
    return result;
}

void file_lock::release()
{
    if (!holding) return;
    fresh.reset();
    const QByteArray path = QFile::encodeName(lock_path);
    // only our own: a lock taken from us (judged stale) belongs to its new holder
    if (read_lock(path).split('\n').value(3).split('-').value(0) == token) ::unlink(path.constData());
    holding = false;
}
