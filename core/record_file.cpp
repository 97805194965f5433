#include "record_file.h"

#include "cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace {

QByteArray item_bytes(const record_item& item, bool plain)
{
    if (const auto* t = std::get_if<QString>(&item)) {
        QByteArray b = cp932::encode(*t);
        return plain ? b : '"' + b + '"';
    }
    if (const auto* i = std::get_if<int16_t>(&item)) {
        QByteArray digits = QByteArray::number(*i);
        if (!plain) return digits;
        // a plain integer is padded: blank (or the sign), digits, one blank
        return (*i < 0 ? digits : ' ' + digits) + ' ';
    }
    return std::get<bool>(item) ? QByteArray("#TRUE#") : QByteArray("#FALSE#");
}

bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }

}

void record_writer::record(const std::vector<record_item>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) data += ',';
        data += item_bytes(items[i], false);
    }
    data += "\r\n";
}

void record_writer::print(const record_item& item)
{
    data += item_bytes(item, true);
    data += "\r\n";
}

file_error record_writer::commit(const QString& path) const
{
    return commit_bytes(path, data);
}

#ifdef Q_OS_UNIX
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool on_fuse_folder(int dir)
{
    struct statfs fs {};
    constexpr long fuse_magic = 0x65735546;
    return ::fstatfs(dir, &fs) == 0 && long(fs.f_type) == fuse_magic;
}

}

bool write_fully(int fd, const char* p, qint64 n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(std::min<qint64>(n, qint64(1) << 20)));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= w;
    }
    return true;
}

bool synced(int fd)
{
    if (::fsync(fd) == 0) return true;
    // some file systems (a FUSE mount) have no fsync at all
    return errno == EINVAL || errno == ENOTSUP || errno == ENOSYS;
}

int open_regular_nofollow(const QString& path, int flags, unsigned mode)
{
    const QByteArray name = native(path);
    struct stat before {};
    const bool creating = flags & O_CREAT;
    // a device is not even opened: opening one may do something by itself
    if (::lstat(name.constData(), &before) == 0) {
        if (S_ISLNK(before.st_mode)) {
            errno = ELOOP;
            return -1;
        }
        if (!S_ISREG(before.st_mode)) {
            errno = S_ISDIR(before.st_mode) ? EISDIR : ENODEV;
            return -1;
        }
    } else if (errno != ENOENT || !creating) {
        return -1;
    }
    int fd;
    do fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode_t(mode));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
        ::close(fd);
        errno = ENODEV;
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

entry_kind entry_at(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? entry_kind::missing
                                                                                                : entry_kind::unknown;
    return S_ISREG(st.st_mode) ? entry_kind::regular : S_ISDIR(st.st_mode) ? entry_kind::folder : entry_kind::other;
}

file_error read_regular_file(const QString& path, qint64 cap, QByteArray& out)
{
    out.clear();
    const int fd = open_regular_nofollow(path, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) return file_error::not_found;
        if (errno == ELOOP || errno == ENODEV) return file_error::not_regular;
        return file_error::unreadable;
    }
    struct stat st {};
    file_error e = file_error::none;
    if (::fstat(fd, &st) != 0) e = file_error::unreadable;
    else if (st.st_size > cap) e = file_error::too_large;
    else {
        // the size may change meanwhile: never more than the cap is taken in
        QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        qint64 got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (got > cap) {
                    e = file_error::too_large;
                    break;
                }
                bytes.resize(std::min<qint64>(cap + 1, bytes.size() * 2 + 4096));
            }
            const ssize_t r = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                e = file_error::unreadable;
                break;
            }
            if (r == 0) break;
            got += r;
        }
        if (e == file_error::none && got > cap) e = file_error::too_large;
        if (e == file_error::none) {
            bytes.truncate(qsizetype(got));
            out = bytes;
        }
    }
    ::close(fd);
    return e;
}

void share_with_folder(int fd, int folder_fd, unsigned mode)
{
    struct stat st {}, folder {};
    if (::fstat(fd, &st) != 0 || ::fstat(folder_fd, &folder) != 0) return;
    // an account outside the folder's group keeps its own group
    if (st.st_gid != folder.st_gid && ::fchown(fd, uid_t(-1), folder.st_gid) == 0) st.st_gid = folder.st_gid;
    mode_t want = mode_t(mode) & 0777;
    // in a sticky folder (/tmp) nobody replaces another's file: group write would give nothing
    if (st.st_gid == folder.st_gid && (folder.st_mode & S_IWGRP) && !(folder.st_mode & S_ISVTX))
        want |= S_IRGRP | S_IWGRP;
    if ((st.st_mode & 07777) != want) ::fchmod(fd, want);
}

file_error commit_bytes(const QString& path, const QByteArray& data)
{
    const QFileInfo where(path);
    const QByteArray folder = native(where.absolutePath());
    const QByteArray name = native(where.fileName());
    if (name.isEmpty()) return file_error::write_failed;
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return file_error::write_failed;
    // a name as long as the folder takes: the temporary's is cut to fit beside it
    constexpr qsizetype longest_name = 255;
    const QByteArray stem = name.left(longest_name - 8);
    QByteArray temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        temp = stem + '.';
        for (int k = 0; k < 6; ++k) temp += letters[QRandomGenerator::global()->bounded(62)];
        // O_EXCL: a name planted in the way is skipped, never followed
        fd = ::openat(dir, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) {
        ::close(dir);
        return file_error::write_failed;
    }
    // the old file's permissions stay; the owner is whoever writes now
    struct stat mine {};
    ::fstat(fd, &mine);
    mode_t mode = mine.st_mode & 0777;
    struct stat old {};
    if (::fstatat(dir, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 0777;
    share_with_folder(fd, dir, mode);
    bool ok = write_fully(fd, data.constData(), data.size()) && synced(fd);
    // a network file system may report a failed write only as the file is closed
    if (::close(fd) != 0) ok = false;
    // A network folder through FUSE may refuse a rename or a delete for a moment:
    // the file just closed is still open on the server until FUSE lets it go
    // (that comes after close returns), and another client may have the file
    // being replaced open. Asked again there for a while, and a temporary file
    // is never left behind for that. Elsewhere such a refusal is for good.
    const bool fuse = on_fuse_folder(dir);
    auto again = [&](auto&& step) {
        bool done = step();
        for (int i = 0; !done && fuse && (errno == EACCES || errno == EBUSY || errno == EPERM) && i < 16; ++i) {
            ::usleep(useconds_t(std::min(5000 + 15000 * i, 200000)));
            done = step();
        }
        return done;
    };
    if (ok) ok = again([&] { return ::renameat(dir, temp.constData(), dir, name.constData()) == 0; });
    if (!ok) again([&] { return ::unlinkat(dir, temp.constData(), 0) == 0 || errno == ENOENT; });
    // the rename itself is down only once the folder is
    else synced(dir);
    ::close(dir);
    return ok ? file_error::none : file_error::write_failed;
}

file_error record_reader::open(const QString& path, qint64 cap)
{
    text.clear();
    pos = 0;
    QByteArray bytes;
    if (const file_error e = read_regular_file(path, cap, bytes); e != file_error::none) return e;
    bool ok = true;
    text = cp932::decode(bytes, &ok);
    return ok ? file_error::none : file_error::bad_encoding;
}
#else
file_error commit_bytes(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return file_error::write_failed;
    // commit() does not see a flush that fails (a full disk): it would put an
    // empty file in place of the old one. The bytes must be down before it runs.
    if (f.write(data) != data.size() || !f.flush()) {
        f.cancelWriting();
        return file_error::write_failed;
    }
    return f.commit() ? file_error::none : file_error::write_failed;
}

file_error record_reader::open(const QString& path, qint64 cap)
{
    text.clear();
    pos = 0;
    QFile f(path);
    if (!f.exists()) return file_error::not_found;
    if (!f.open(QIODevice::ReadOnly)) return file_error::unreadable;
    if (f.size() > cap) return file_error::too_large;
    const QByteArray bytes = f.readAll();
    f.close();
    bool ok = true;
    text = cp932::decode(bytes, &ok);
    return ok ? file_error::none : file_error::bad_encoding;
}

file_error read_regular_file(const QString& path, qint64 cap, QByteArray& out)
{
    out.clear();
    QFile f(path);
    if (!f.exists()) return file_error::not_found;
    if (QFileInfo(path).isSymLink() || !(QFileInfo(path).isFile() || QFileInfo(path).isDir()))
        return file_error::not_regular;
    if (!f.open(QIODevice::ReadOnly)) return file_error::unreadable;
    if (f.size() > cap) return file_error::too_large;
    out = f.read(cap + 1);
    return out.size() > cap ? file_error::too_large : file_error::none;
}

entry_kind entry_at(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return entry_kind::missing;
    if (info.isSymLink()) return entry_kind::other;
    return info.isFile() ? entry_kind::regular : info.isDir() ? entry_kind::folder : entry_kind::other;
}
#endif

void record_reader::open_bytes(const QByteArray& bytes)
{
    text = cp932::decode(bytes);
    pos = 0;
}

void record_reader::open_text(const QString& decoded)
{
    text = decoded;
    pos = 0;
}

bool record_reader::at_line_end() const
{
    return pos < text.size() && (text[pos] == u'\r' || text[pos] == u'\n');
}

void record_reader::consume_line_end()
{
    // CR LF, and for files from elsewhere a lone LF or CR
    if (pos < text.size() && text[pos] == u'\r') ++pos;
    if (pos < text.size() && text[pos] == u'\n') ++pos;
}

file_error record_reader::next_field(kind k, QString& field)
{
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    if (pos >= text.size()) return file_error::past_end;

    if (text[pos] == u'"') {
        const qsizetype start = pos + 1;
        qsizetype close = text.indexOf(u'"', start);
        if (close < 0) close = text.size();
        field = text.mid(start, close - start);
        pos = close + 1;
        // the rest of the item, up to and including the comma or line end, is dropped
        while (pos < text.size() && text[pos] != u',' && !at_line_end()) ++pos;
        if (pos < text.size() && text[pos] == u',') ++pos;
        else consume_line_end();
        return file_error::none;
    }

    const qsizetype start = pos;
    while (pos < text.size() && text[pos] != u',' && !at_line_end()
           && !(k != kind::text && is_blank(text[pos])))
        ++pos;
    field = text.mid(start, pos - start);
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    if (pos < text.size() && text[pos] == u',') ++pos;
    else consume_line_end();
    return file_error::none;
}

file_error record_reader::read(QString& target)
{
    QString f;
    const file_error e = next_field(kind::text, f);
    if (e == file_error::none) target = f;
    return e;
}

file_error record_reader::read(int16_t& target)
{
    QString f;
    const file_error e = next_field(kind::integer, f);
    if (e != file_error::none) return e;
    // leading sign and digits; a field that is not a number gives 0
    qsizetype i = 0;
    bool negative = false;
    if (i < f.size() && (f[i] == u'-' || f[i] == u'+')) negative = f[i++] == u'-';
    long long value = 0;
    bool any = false;
    for (; i < f.size() && f[i] >= u'0' && f[i] <= u'9'; ++i) {
        any = true;
        value = value * 10 + (f[i].unicode() - u'0');
        if (value > 40000) return file_error::overflow;
    }
    if (!any) value = 0;
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return file_error::overflow;
    target = static_cast<int16_t>(value);
    return file_error::none;
}

file_error record_reader::read(bool& target)
{
    QString f;
    const file_error e = next_field(kind::truth, f);
    if (e != file_error::none) return e;
    if (f == u"#TRUE#") target = true;
    else if (f == u"#FALSE#") target = false;
    else {
        // a number stands for a truth value as well: anything but 0 is true
        bool ok = false;
        const int v = f.toInt(&ok);
        target = ok && v != 0;
    }
    return file_error::none;
}

bool record_reader::only_blanks_follow()
{
    QString rest;
    while (read(rest) == file_error::none)
        if (!rest.trimmed().isEmpty()) return false;
    return true;
}

QString file_in(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}
