#pragma once
// The floor of every file benchmark: what one synced replace costs on this disk.
#include <QByteArray>

#include <fcntl.h>
#include <unistd.h>

// one synced replace with nothing around it: temporary file, write, fsync, rename, fsync of the folder
inline void bare_replace(const QByteArray& path, const QByteArray& bytes)
{
    const QByteArray tmp = path + ".bare-tmp";
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size())) ::fsync(fd);
    ::close(fd);
    ::rename(tmp.constData(), path.constData());
    // the rename is down only once the folder is
    const qsizetype slash = path.lastIndexOf('/');
    const int dir = ::open(slash > 0 ? path.left(slash).constData() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
