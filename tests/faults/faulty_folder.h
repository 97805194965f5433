#pragma once
// A folder the machine stops writing to: mounted read-only, or a tiny file
// system filled to the last byte. Needs root and a mount namespace of the
// test's own (entered in main before any thread starts); without them a
// read-only folder falls back to permissions where those bind (not root).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

enum class medium { read_only, full };

// Set once private mounts are in place.
inline bool private_mounts = false;

// Enters a private mount namespace; true when mounts of this process now stay its own.
inline bool enter_private_mounts()
{
    if (geteuid() != 0) return false;
    if (unshare(CLONE_NEWNS) != 0) return false;
    // mounts made from here on must not travel back to the system's namespace
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    private_mounts = true;
    return true;
}

class faulty_folder {
public:
    // For a full medium the folder is covered by an empty tmpfs at once, before
    // the test writes its files into it.
    faulty_folder(const QString& folder, medium m);
    ~faulty_folder();
    faulty_folder(const faulty_folder&) = delete;
    faulty_folder& operator=(const faulty_folder&) = delete;

    // Empty when it can be made here; else why not, for QSKIP.
    QString unavailable() const { return why_not; }
    // From now on no new byte can be written into the folder.
    bool fail_from_now();
    // Writing works again (only for read-only: the full one stays full).
    void heal();

private:
    QString path;
    medium kind;
    QString why_not;
    bool mounted_tmpfs = false;
    bool mounted_ro = false;
    bool chmodded = false;
};

inline faulty_folder::faulty_folder(const QString& folder, medium m) : path(folder), kind(m)
{
    const QByteArray p = QFile::encodeName(path);
    if (kind == medium::full) {
        if (!private_mounts) {
            why_not = QStringLiteral("a full disk needs root and a mount namespace (tmpfs)");
            return;
        }
        if (mount("tmpfs", p.constData(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            why_not = QStringLiteral("tmpfs could not be mounted: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        mounted_tmpfs = true;
        return;
    }
    if (!private_mounts && geteuid() == 0)
        why_not = QStringLiteral("root ignores permissions and no mount namespace could be entered");
}

inline bool faulty_folder::fail_from_now()
{
    if (!why_not.isEmpty()) return false;
    const QByteArray p = QFile::encodeName(path);
    if (kind == medium::full) {
        // fill every block that is left
        const QByteArray filler_path = QFile::encodeName(QDir(path).filePath(QStringLiteral("filler")));
        const int fd = ::open(filler_path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        const QByteArray block(512, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        // and the last bytes a short write might leave
        while (::write(fd, block.constData(), 1) > 0) {
        }
        ::close(fd);
        return full;
    }
    if (private_mounts) {
        if (mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr) != 0) return false;
        mounted_ro = true;
        return mount(nullptr, p.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    chmodded = ::chmod(p.constData(), 0555) == 0;
    return chmodded;
}

inline void faulty_folder::heal()
{
    const QByteArray p = QFile::encodeName(path);
    if (mounted_ro && umount(p.constData()) == 0) mounted_ro = false;
    if (chmodded && ::chmod(p.constData(), 0755) == 0) chmodded = false;
}

inline faulty_folder::~faulty_folder()
{
    heal();
    if (mounted_tmpfs) umount2(QFile::encodeName(path).constData(), MNT_DETACH);
}
