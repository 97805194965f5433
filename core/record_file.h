#pragma once
// The sequential text files every part of the program reads and writes:
// record lines ("text",9,#TRUE#) and plain lines, code page 932, CR LF.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

using record_item = std::variant<QString, int16_t, bool>;

enum class file_error {
    none,
    not_found,     // opening a missing file for reading
    unreadable,    // there, but it cannot be opened (no permission, a folder): not to be taken for missing
    past_end,      // input past end of file
    overflow,      // an integer field outside -32768..32767
    bad_encoding,  // bytes that are not code page 932
    too_large,     // far larger than any file of ours
    write_failed,  // folder or medium not available, disk full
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
    // Reads the whole file at once, so no file stays open between reads.
    file_error open(const QString& path);
    void open_bytes(const QByteArray& bytes);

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
// synced, then renamed over it; on failure the old file stays as it was.
file_error commit_bytes(const QString& path, const QByteArray& data);

// Files of ours stay well under this; anything larger is refused rather than loaded.
constexpr qint64 max_record_file_size = 16 * 1024 * 1024;

// The folder-qualified path of a file: every path names its folder.
QString file_in(const QString& folder, const QString& name);
