#pragma once
// Replacing a file of ours without losing what was in it: a file that could
// not be read whole (cut short, edited by hand, unreadable) has its bytes kept
// beside it before it is first replaced, and where no copy can be made it is
// not replaced at all.
#include "record_file.h"

// Copies path to path + "." + tag, or path + "." + tag + "2", "3", ... when that
// name is taken (by anything, a link too); never overwrites, never writes
// through a link. What is no regular file (a link, a FIFO, a device, a folder)
// is not opened: it is renamed to that name instead, as it is. Returns the
// copy's path, or empty on failure.
QString keep_copy_beside(const QString& path, const QString& tag);

// Replaces path by the writer's lines; when `keep` is true and the file is there,
// it is copied beside first under `tag` (the copy's path goes to *copy). Anything
// at path that is no regular file is always kept so, whatever `keep` says.
file_error replace_keeping(const QString& path, const record_writer& w, bool keep,
                           const QString& tag = QStringLiteral("damaged"), QString* copy = nullptr);

// The same for a file read earlier by its owner: it remembers which file its
// last read found damaged, so only the first replace after that read keeps a copy.
// Each read forgets what the one before it found.
class replace_guard {
public:
    void read(const QString& path, bool whole);
    file_error replace(const QString& path, const record_writer& w);
    // where the damaged file was copied to, once it was
    QString kept_copy() const { return copy; }

private:
    QString damaged_path;
    QString copy;
};
