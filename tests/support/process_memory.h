#pragma once
// This process's memory as /proc/self/status gives it, for tests and benchmarks.
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

// The figure of `field` ("VmRSS", the resident memory now; "VmHWM", its peak so
// far) in MiB; 0 where it cannot be read.
inline double status_mib(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
