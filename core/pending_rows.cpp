#include "pending_rows.h"

#include "cp932.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <algorithm>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString pending_suffix = QStringLiteral(".pending");
const QString row_kind = QStringLiteral("fudemaru4 pending score");
const QString learner_kind = QStringLiteral("fudemaru4 pending learner");
const QString note_kind = QStringLiteral("fudemaru4 merged");
// a pending file is a few hundred bytes, a note of 103 rows a few KiB
constexpr qint64 max_pending_size = 4096;
constexpr qint64 max_note_size = 16384;

bool id_char(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
}

bool valid_id(const QString& id)
{
    return !id.isEmpty() && id.size() <= 160 && std::all_of(id.begin(), id.end(), id_char);
}

// the milliseconds in an id, for the order of pending files
qint64 id_time(const QString& id)
{
    const QStringList parts = id.split(u'-');
    return parts.size() >= 4 ? parts[parts.size() - 2].toLongLong() : 0;
}

// A small regular file, opened without following a link; null when it is not
// one, or larger than cap.
QByteArray small_file(const QString& path, qint64 cap)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    struct stat st {};
    QByteArray out;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= cap) {
        // one byte more than allowed shows a file that grew past the cap
        QByteArray buf(int(cap + 1), '\0');
        qsizetype got = 0;
        while (got < buf.size()) {
            const ssize_t n = ::read(fd, buf.data() + got, size_t(buf.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        if (got <= cap) out = got > 0 ? QByteArray(buf.constData(), got) : QByteArray("");
    }
    ::close(fd);
    return out;
}

// Reads a file of ours past its kind line and version; false when the bytes are
// not code page 932, or of another kind or version.
bool open_of_kind(record_reader& in, const QByteArray& bytes, const QString& kind)
{
    bool ok = true;
    cp932::decode(bytes, &ok);
    if (!ok) return false;
    in.open_bytes(bytes);
    QString k;
    int16_t version = 0;
    return in.read(k) == file_error::none && k == kind && in.read(version) == file_error::none && version == 1;
}

// The fields of a file of ours: the kind line first, then the texts; nullopt when
// the bytes are not code page 932 or the kind is another.
std::optional<QStringList> fields_of(const QByteArray& bytes, const QString& kind, int texts)
{
    record_reader in;
    if (!open_of_kind(in, bytes, kind)) return std::nullopt;
    QStringList out;
    for (int i = 0; i < texts; ++i) {
        QString f;
        if (in.read(f) != file_error::none) return std::nullopt;
        out << f;
    }
    if (!in.only_blanks_follow()) return std::nullopt;
    return out;
}

QString quote_safe(const QString& s) { return QString(s).replace(u'"', u'＂'); }

// The names of the record's pending files, read straight from the folder: a
// wildcard list would build a pattern at every save.
QStringList pending_names(const QString& record)
{
    const QFileInfo info(record);
    const QByteArray prefix = QFile::encodeName(info.fileName()) + '.';
    const QByteArray suffix = QFile::encodeName(pending_suffix);
    QStringList out;
    DIR* d = ::opendir(QFile::encodeName(info.path()).constData());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name.size() > prefix.size() + suffix.size() && name.startsWith(prefix) && name.endsWith(suffix))
            out << QFile::decodeName(name);
    }
    ::closedir(d);
    out.sort();
    return out;
}

}

QString new_pending_id()
{
    QString host;
    for (const QChar c : QSysInfo::machineHostName().left(40))
        if (id_char(c) && c != u'-') host += c;
    if (host.isEmpty()) host = QStringLiteral("pc");
    return QStringLiteral("%1-%2-%3-%4")
        .arg(host)
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

QString pending_path(const QString& record, const QString& id) { return record + u'.' + id + pending_suffix; }

QByteArray pending_row_bytes(const pending_row& p)
{
    record_writer w;
    w.record({row_kind, int16_t(1)});
    w.record({p.id});
    for (int c = 0; c < int(score_row::columns); ++c) w.record({quote_safe(p.row.cell(c))});
    return w.bytes();
}

std::optional<pending_row> read_pending_row(const QByteArray& bytes)
{
    const std::optional<QStringList> f = fields_of(bytes, row_kind, 6);
    if (!f || !valid_id(f->at(0))) return std::nullopt;
    pending_row p;
    p.id = f->at(0);
    p.row = score_row(f->at(1), f->at(2), f->at(3), f->at(4), f->at(5));
    // only what the writer makes: a file written whole reads back to its own bytes
    if (pending_row_bytes(p) != bytes) return std::nullopt;
    return p;
}

QByteArray pending_learner_bytes(const pending_learner& p)
{
    record_writer w;
    w.record({learner_kind, int16_t(1)});
    w.record({p.id});
    w.record({quote_safe(p.name)});
    return w.bytes();
}

std::optional<pending_learner> read_pending_learner(const QByteArray& bytes)
{
    const std::optional<QStringList> f = fields_of(bytes, learner_kind, 2);
    if (!f || !valid_id(f->at(0)) || f->at(1).isEmpty()) return std::nullopt;
    const pending_learner p{f->at(0), f->at(1)};
    if (pending_learner_bytes(p) != bytes) return std::nullopt;
    return p;
}

file_error write_pending(const QString& record, const QString& id, const QByteArray& bytes)
{
    return commit_bytes(pending_path(record, id), bytes);
}

namespace {
template <class T, class Read>
std::vector<T> pending_of(const QString& record, Read read)
{
    std::vector<T> out;
    for (const pending_file& f : pending_files_of(record, max_pending_size)) {
        const std::optional<T> p = read(f.bytes);
        // a file under another's name is not taken for that one
        if (p && p->id == f.id) out.push_back(*p);
    }
    return out;
}
}

std::vector<pending_row> pending_rows_of(const QString& record)
{
    return pending_of<pending_row>(record, read_pending_row);
}

std::vector<pending_learner> pending_learners_of(const QString& record)
{
    return pending_of<pending_learner>(record, read_pending_learner);
}

std::vector<pending_file> pending_files_of(const QString& record, qint64 cap)
{
    const QFileInfo info(record);
    const QString prefix = info.fileName() + u'.';
    std::vector<pending_file> out;
    for (const QString& name : pending_names(record)) {
        const QString id = name.mid(prefix.size(), name.size() - prefix.size() - pending_suffix.size());
        if (!valid_id(id)) continue;
        QByteArray bytes = small_file(file_in(info.path(), name), cap);
        if (!bytes.isNull()) out.push_back({id, std::move(bytes)});
    }
    std::stable_sort(out.begin(), out.end(), [](const pending_file& a, const pending_file& b) {
        const qint64 ta = id_time(a.id), tb = id_time(b.id);
        return ta != tb ? ta < tb : a.id < b.id;
    });
    return out;
}

bool remove_pending(const QString& record, const QString& id)
{
    const QByteArray path = QFile::encodeName(pending_path(record, id));
    return ::unlink(path.constData()) == 0 || errno == ENOENT;
}

QString row_print(const score_row& row)
{
    // the date, content and points: what an edit of the newest row leaves as it was
    const QByteArray key = (row.date_cell() + u'\x1f' + row.naiyou + u'\x1f' + row.points_cell()).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

QString merge_note_path(const QString& record) { return record + QStringLiteral(".merged"); }

QByteArray merge_note_bytes(const merge_note& note)
{
    record_writer w;
    w.record({note_kind, int16_t(1)});
    w.record({int16_t(note.size())});
    for (const merged_row& r : note) w.record({r.id, r.print});
    return w.bytes();
}

std::optional<merge_note> read_merge_note(const QByteArray& bytes)
{
    record_reader in;
    if (!open_of_kind(in, bytes, note_kind)) return std::nullopt;
    int16_t count = 0;
    if (in.read(count) != file_error::none || count < 0 || count > max_result_rows) return std::nullopt;
    merge_note note;
    for (int16_t i = 0; i < count; ++i) {
        merged_row r;
        if (in.read(r.id) != file_error::none || in.read(r.print) != file_error::none) return std::nullopt;
        if ((!r.id.isEmpty() && !valid_id(r.id)) || r.print.size() != 16) return std::nullopt;
        note.push_back(r);
    }
    if (!in.only_blanks_follow() || merge_note_bytes(note) != bytes) return std::nullopt;
    return note;
}

std::optional<merge_note> merge_note_of(const QString& record)
{
    const QString path = merge_note_path(record);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT) return std::nullopt;
    const QByteArray bytes = small_file(path, max_note_size);
    // one that cannot be read knows nothing: every row is matched by what it holds
    return read_merge_note(bytes).value_or(merge_note{});
}

bool remove_merge_note(const QString& record)
{
    const QByteArray path = QFile::encodeName(merge_note_path(record));
    return ::unlink(path.constData()) == 0 || errno == ENOENT;
}

file_error write_merge_note(const QString& record, const merge_note& note)
{
    return commit_bytes(merge_note_path(record), merge_note_bytes(note));
}

pending_split split_pending(const std::vector<score_row>& record, const std::optional<merge_note>& known_rows,
                            const std::vector<pending_row>& pending)
{
    // no note: no merge has put a pending row into this record since it went
    merge_note note = known_rows.value_or(merge_note{});
    if (!known_rows)
        for (const score_row& r : record) note.push_back({QString(), row_print(r)});
    pending_split out;
    std::vector<bool> used(pending.size(), false);
    auto take = [&](size_t k) {
        used[k] = true;
        out.in_record.push_back(pending[k]);
        return pending[k].id;
    };
    size_t known = 0;
    while (known < record.size() && known < note.size() && note[known].print == row_print(record[known])) ++known;
    for (size_t r = 0; r < record.size(); ++r) {
        QString id;
        if (r < known) {
            if (!note[r].id.isEmpty())
                for (size_t k = 0; k < pending.size() && id.isEmpty(); ++k)
                    if (!used[k] && pending[k].id == note[r].id) id = take(k);
        } else {
            const QString p = row_print(record[r]);
            for (size_t k = 0; k < pending.size() && id.isEmpty(); ++k)
                if (!used[k] && row_print(pending[k].row) == p) id = take(k);
        }
        out.note.push_back({id, row_print(record[r])});
    }
    for (size_t k = 0; k < pending.size(); ++k)
        if (!used[k]) out.to_add.push_back(pending[k]);
    return out;
}

std::vector<score_row> with_pending_rows(std::vector<score_row> rows, const QString& record, size_t room)
{
    const std::vector<pending_row> pending = pending_rows_of(record);
    // nearly always: nothing pending, and no row to fingerprint
    if (pending.empty()) return rows;
    for (const pending_row& p : split_pending(rows, merge_note_of(record), pending).to_add)
        if (rows.size() < room) rows.push_back(p.row);
    return rows;
}

score_load read_score_settled(score_store& store, const QString& path)
{
    score_load got = store.read(path);
    // a file replaced on another PC may read cut short for a moment through this one
    for (int again = 0; again < 4 && got.damaged && got.error != file_error::unreadable; ++again) {
        QThread::msleep(40 + 40 * again);
        got = store.read(path);
    }
    return got;
}
