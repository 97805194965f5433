#include "guarded_replace.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/syscall.h>
#endif

namespace {

// A new name for the entry itself, never replacing anything already there.
bool move_aside(const QByteArray& from, const QByteArray& to)
{
#if defined(__linux__) && defined(SYS_renameat2) && defined(RENAME_NOREPLACE)
    if (::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // without renameat2 (some network file systems): a second name, then the first goes
    if (::link(from.constData(), to.constData()) == 0) {
        // the replace that follows takes the first name anyway
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST) return false;
    // a folder cannot be linked: its name must be free just before the rename
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0 || errno != ENOENT) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// The bytes of the regular file `from` into the new file `to`; false with
// errno EEXIST when `to` is taken (a link planted there is never followed).
bool copy_regular(const QString& from, const QByteArray& to)
{
    const int in = open_regular_nofollow(from, O_RDONLY);
    if (in < 0) return false;
    struct stat st {};
    ::fstat(in, &st);
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        const int why = errno;
        ::close(in);
        errno = why;
        return false;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(to)).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        share_with_folder(out, dir, st.st_mode & 0777);
        ::close(dir);
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t r = ::read(in, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ok = false;
        if (r <= 0) break;
        if (!write_fully(out, buffer, r)) {
            ok = false;
            break;
        }
    }
    if (ok && !synced(out)) ok = false;
    if (::close(out) != 0) ok = false;
    ::close(in);
    if (!ok) {
        ::unlink(to.constData());
        errno = EIO;
    }
    return ok;
}

}

QString keep_copy_beside(const QString& path, const QString& tag)
{
    const entry_kind kind = entry_at(path);
    // a folder in a file's place is left alone, and so is the file then
    if (kind == entry_kind::missing || kind == entry_kind::unknown || kind == entry_kind::folder) return {};
    const QString base = path + u'.' + tag;
    for (int n = 1; n < 1000; ++n) {
        const QString copy = n == 1 ? base : base + QString::number(n);
        const QByteArray to = QFile::encodeName(copy);
        // a file's bytes are copied; a link, a FIFO, a device or a folder in the
        // file's place is not opened at all: it goes aside whole, as it is
        const bool done = kind == entry_kind::regular ? copy_regular(path, to) : move_aside(QFile::encodeName(path), to);
        if (done) return copy;
        // a name taken (by anything, a dangling link too) is skipped
        if (errno != EEXIST) return {};
    }
    return {};
}
#else
QString keep_copy_beside(const QString& path, const QString& tag)
{
    const QString base = path + u'.' + tag;
    for (int n = 1; n < 1000; ++n) {
        const QString copy = n == 1 ? base : base + QString::number(n);
        if (entry_at(copy) != entry_kind::missing) continue;
        // QFile::copy refuses to overwrite, so a name taken meanwhile is skipped too
        if (QFile::copy(path, copy)) return copy;
        if (entry_at(copy) == entry_kind::missing) return {};
    }
    return {};
}
#endif

file_error replace_keeping(const QString& path, const record_writer& w, bool keep, const QString& tag,
                           QString* copy)
{
    const entry_kind there = entry_at(path);
    // a link, a FIFO or a device in a file's place is never written through nor
    // lost: it is put aside, then the name gets a file
    if (there == entry_kind::other) keep = true;
    if (keep && there != entry_kind::missing) {
        const QString c = keep_copy_beside(path, tag);
        // without the copy the old file stays as it is
        if (c.isEmpty()) return file_error::write_failed;
        if (copy) *copy = c;
    }
    return w.commit(path);
}

void replace_guard::read(const QString& path, bool whole)
{
    damaged_path = whole ? QString() : path;
}

file_error replace_guard::replace(const QString& path, const record_writer& w)
{
    const file_error e = replace_keeping(path, w, path == damaged_path, QStringLiteral("damaged"), &copy);
    if (e == file_error::none && path == damaged_path) damaged_path.clear();
    return e;
}
