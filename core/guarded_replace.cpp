#include "guarded_replace.h"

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

file_error replace_keeping(const QString& path, const record_writer& w, bool keep, const QString& tag,
                           QString* copy)
{
    if (keep && QFile::exists(path)) {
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
