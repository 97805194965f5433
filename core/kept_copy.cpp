#include "kept_copy.h"

#include <QFile>

QString keep_copy_beside(const QString& path, const QString& tag)
{
    const QString base = path + u'.' + tag;
    for (int n = 1; n < 1000; ++n) {
        const QString copy = n == 1 ? base : base + QString::number(n);
        if (QFile::exists(copy)) continue;
        // QFile::copy refuses to overwrite, so a name taken meanwhile is skipped too
        if (QFile::copy(path, copy)) return copy;
        if (!QFile::exists(copy)) return {};
    }
    return {};
}
