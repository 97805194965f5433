#pragma once
// The sequential text files every part of the program reads and writes:
// record lines ("text",9,#TRUE#) and plain lines, code page 932, CR LF.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

using record_item = std::variant<QString, int16_t, bool>;

// What a score file or the learner list may hold at most to be read: far above
// what the program writes (103 results of five short texts, a class's names
// stay under about 50 KiB); anything larger is refused unread.
constexpr qint64 max_record_file_size = 256 * 1024;

enum class file_error {
    none,
    not_found,     // opening a missing file for reading
    unreadable,    // there, but it cannot be opened (no permission, a folder): not to be taken for missing
    past_end,      // input past end of file
    overflow,      // an integer field outside -32768..32767
    bad_encoding,  // bytes that are not code page 932
    too_large,     // far larger than any file of ours
    write_failed,  // folder or medium not available, disk full
    not_regular,   // a link, a device or a FIFO where a file of ours belongs: never followed or opened
};

// Collects lines in memory; commit() replaces the file whole, or leaves the old one.
class record_writer {
public:
    void record(const std::vector<record_item>& items);
    void print(const record_item& item);
    const QByteArray& bytes() const { return data; }
    // Atomic replace: a temporary file in the same folder, then rename.
    file_error commit(const QString& path) const;

private:
    QByteArray data;
};

class record_reader {
public:
    // Reads the whole file at once, so no file stays open between reads; a file
    // larger than `cap` is refused unread.
    file_error open(const QString& path, qint64 cap = max_record_file_size);
    void open_bytes(const QByteArray& bytes);
    // text already converted from the code page
    void open_text(const QString& decoded);

    file_error read(QString& target);
    file_error read(int16_t& target);
    file_error read(bool& target);
    bool at_end() const { return pos >= text.size(); }
    // Reads every field left; true when none of them holds more than blanks.
    // A file that reads whole has nothing after what its counts announce.
    bool only_blanks_follow();

private:
    enum class kind { text, integer, truth };
    file_error next_field(kind k, QString& field);
    bool at_line_end() const;
    void consume_line_end();
    QString text;
    qsizetype pos = 0;
};

// Replaces the file at path by these bytes: a temporary file in the same folder,
// every byte written and synced, then renamed over the name (a link there is
// replaced itself, never written through); on failure the old file stays as it
// was. The file gets the folder's group, and group write where the folder has
// it, so every account of a class can replace it later: only the folder's
// permissions decide that, not the old file's owner or mode.
file_error commit_bytes(const QString& path, const QByteArray& data);

// The whole of a regular file, read without following a link at its name and
// without opening anything else there (a link, a FIFO, a device: not_regular; a
// folder: unreadable, as a file that cannot be opened). More than `cap` bytes:
// too_large, nothing kept.
file_error read_regular_file(const QString& path, qint64 cap, QByteArray& out);

// What is at a name, the name itself and not what a link there points to.
enum class entry_kind { missing, regular, folder, other, unknown };
entry_kind entry_at(const QString& path);

#ifdef Q_OS_UNIX
// The primitive under the readers: open(2) of a regular file only. Nothing but a
// regular file at the name is opened at all (lstat first), a link at the last
// name is never followed and a FIFO swapped in meanwhile never blocks
// (O_NOFOLLOW | O_NONBLOCK, then fstat); O_NONBLOCK is cleared again on the
// descriptor returned. `flags`: O_RDONLY, O_RDWR, O_WRONLY | O_CREAT | O_EXCL...
// -1 on failure, errno ELOOP for a link, EISDIR for a folder, ENODEV for
// anything else that is no regular file, else open's own.
int open_regular_nofollow(const QString& path, int flags, unsigned mode = 0666);
// A file just made in a folder (folder_fd open on it) takes the folder's group
// and, where the folder is group-writable (and not sticky), group read and write, on top of
// `mode`; an account outside the folder's group keeps its own group.
void share_with_folder(int fd, int folder_fd, unsigned mode);
// write(2) until every byte is down (a short write is retried, a failure is false).
bool write_fully(int fd, const char* p, qint64 n);
// fsync(2), where the file system has one; false when it reports an error.
bool synced(int fd);
#endif

// The cap of the settings line (a folder path, a face name and two flags).
constexpr qint64 max_settings_file_size = 64 * 1024;

// The folder-qualified path of a file: every path names its folder.
QString file_in(const QString& folder, const QString& name);
