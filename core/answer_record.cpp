/*
 * Keeps a learner's finished drills in a record file, and works out from them which problems are
 * due for review and which kanji are missed most. The record is a table of distinct problems
 * followed by drill lines that refer to it by number. Saving reads the record, merges in the new
 * drill and any drills waiting in pending files, drops the oldest beyond a bound and replaces the
 * file, under a lock where one can be had. Reading merges the pending drills in the same way but
 * writes nothing. The drills are then flattened into answer rows, and the review and missed-kanji
 * functions work on those rows alone. The merging and the review counts rely on the drills
 * standing oldest first.
 */
#include "answer_record.h"

#include "cp932.h"
#include "file_lock.h"
#include "guarded_replace.h"
#include "pending_rows.h"
#include "score_file.h"

#include <QHash>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>


namespace {

// opened_as compares this text exactly, so changing it makes existing records read as damaged. The
// same holds for the pending kind below.
const QString file_kind = QStringLiteral("fudemaru4 answers");
const QString pending_kind = QStringLiteral("fudemaru4 pending answers");
// a pending drill is ten problems of a few dozen bytes
constexpr qint64 max_pending_drill_size = 8192;
// more problems than a drill asks is no drill of ours
constexpr int max_drill_answers = 10;

// Fields are written between plain quotes with no escape, so a quote inside a text would end its
// field early. The full-width one takes its place and is not turned back on reading.
QString quote_safe(const QString& s) { return QString(s).replace(u'"', u'＂'); }

// Every kind but writing is stored as 0, so kind_from can only give back reading or writing.
int16_t kind_number(drill_kind k) { return k == drill_kind::writing ? 1 : 0; }

std::optional<drill_kind> kind_from(int16_t n)
{
    if (n == 0) return drill_kind::reading;
    if (n == 1) return drill_kind::writing;
    return std::nullopt;
}

// Accepts exactly what new_drill_id makes, 16 lower-case hex digits. Capitals are refused.
bool valid_drill_id(const QString& id)
{
    if (id.size() != 16) return false;
    for (const QChar c : id)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

// Fills the digits from the last one back, each part padded with zeros to its width: 5 March 2024,
// 7:08:09 gives 20240305070809. Milliseconds and the time zone are not kept.
QString time_text(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    const int parts[6] = {d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second()};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    QString s(14, u'0');
    int at = 14;
    for (int i = 5; i >= 0; --i)
        for (int k = 0, v = parts[i]; k < widths[i]; ++k, v /= 10) s[--at] = QChar(u'0' + v % 10);
    return s;
}

// yyyyMMddhhmmss, local time; invalid for anything else
QDateTime time_from(const QString& s)
{
    if (s.size() != 14) return {};
    int v[6] = {};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    int at = 0;
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < widths[i]; ++k, ++at) {
            const QChar c = s[at];
            if (c < u'0' || c > u'9') return {};
            v[i] = v[i] * 10 + (c.unicode() - u'0');
        }
    }
    const QDate d(v[0], v[1], v[2]);
    const QTime t(v[3], v[4], v[5]);
    // QDate and QTime refuse dates such as 30 February or an hour of 24. The year must use all
    // four digits.
    if (!d.isValid() || !t.isValid() || v[0] < 1000) return {};
    // UTC here is a label for the wall-clock reading, as in wall_clock, so that stored and new
    // times compare without any daylight-saving shift.
    return QDateTime(d, t, Qt::UTC);
}

// The fields that make a problem the same problem, looked at where they are
// (a key built as a string for every answer would cost more than the rest).
struct problem_key {
    // These point into the outcome or row the key was made from, so that object must stay where it
    // is for as long as the key sits in a hash. Both users build their keys from const vectors
    // that outlive the hash.
    const QString* set_file;
    const QString* mondai;
    const QString* kanji;
    int16_t iti, mojisu;
    explicit problem_key(const drill_outcome& o)
        : set_file(&o.set_file), mondai(&o.p.mondai), kanji(&o.p.kanji), iti(o.p.iti), mojisu(o.p.mojisu)
    {
    }
    explicit problem_key(const answer_row& r)
        : set_file(&r.set_file), mondai(&r.mondai), kanji(&r.kanji), iti(r.iti), mojisu(r.mojisu)
    {
    }
    bool operator==(const problem_key& o) const
    {
        // The numbers are compared first because they are cheapest. The pointers are followed, so
        // equal texts held in different objects match.
        return iti == o.iti && mojisu == o.mojisu && *kanji == *o.kanji && *mondai == *o.mondai &&
               *set_file == *o.set_file;
    }
};

// Must cover no field that operator== leaves out, or equal problems could hash apart and be listed
// twice.
size_t qHash(const problem_key& k, size_t seed = 0) { return qHashMulti(seed, *k.set_file, *k.mondai, *k.kanji, k.iti, k.mojisu); }

// "3o 0x 7o" from problem numbers and marks
QString answers_text(const std::vector<int>& numbers, const std::vector<drill_outcome>& answers)
{
    // numbers[i] belongs to answers[i], so numbers must be at least as long as answers.
    QString s;
    for (size_t i = 0; i < answers.size(); ++i) {
        if (i) s += u' ';
        s += QString::number(numbers[i]);
        s += answers[i].right ? u'o' : u'x';
    }
    return s;
}

// the problem numbers and marks of a drill line; false for anything else
bool parse_answers(const QString& s, int problems, std::vector<std::pair<int, bool>>& out)
{
    out.clear();
    // A drill line with no answers is refused, so a drill without any would not read back.
    if (s.isEmpty()) return false;
    for (const QStringView token : QStringView(s).split(u' ')) {
        // One to five digits and the mark. At most 99999 comes out, so n cannot overflow before it
        // is checked against the table size.
        if (token.size() < 2 || token.size() > 6) return false;
        const QChar mark = token.back();
        if (mark != u'o' && mark != u'x') return false;
        int n = 0;
        for (const QChar c : token.chopped(1)) {
            if (c < u'0' || c > u'9') return false;
            n = n * 10 + (c.unicode() - u'0');
        }
        // The number must be an index into the problem table. Leading zeros are refused, so with
        // five problems "0o" and "4x" pass while "5o" and "04x" do not.
        if (n >= problems || (token.size() > 2 && token[0] == u'0')) return false;
        out.emplace_back(n, mark == u'o');
        if (int(out.size()) > max_drill_answers) return false;
    }
    return true;
}

// The text of record lines, as record_writer::record writes them: texts quoted,
// numbers in digits, items joined by commas, lines by CR LF.
struct line_text {
    QString text;
    // first leaves out the comma and is meant for the item that opens a line. number() has no such
    // choice, so a count standing at the start of a line is appended to text directly.
    void quoted(const QString& s, bool first = false)
    {
        if (!first) text += u',';
        text += u'"';
        text += quote_safe(s);
        text += u'"';
    }
    void number(int n) { text += u',' + QString::number(n); }
    void end() { text += QLatin1String("\r\n"); }
};

// Writes each distinct problem once and lets the drills refer to it by its place in the table,
// counted from 0. If two drills both ask problem A and the second also asks B, the table is A, B
// and their answers might read "0o" and "0x 1o". Numbers follow first appearance and are given
// afresh on every write.
record_writer answer_lines(const std::vector<answer_drill>& drills)
{
    QHash<problem_key, int> numbers;
    std::vector<const drill_outcome*> table;
    std::vector<std::vector<int>> per_drill;
    per_drill.reserve(drills.size());
    for (const answer_drill& d : drills) {
        std::vector<int> ns;
        for (const drill_outcome& o : d.answers) {
            const problem_key key(o);
            auto it = numbers.find(key);
            // A problem met for the first time takes the next table place. The pointer kept for it
            // stays valid because drills is not changed here.
            if (it == numbers.end()) {
                it = numbers.insert(key, int(table.size()));
                table.push_back(&o);
            }
            ns.push_back(*it);
        }
        per_drill.push_back(std::move(ns));
    }
    // the whole file as one text, converted to the code page once
    line_text t;
    t.text.reserve(qsizetype(table.size() * 40 + drills.size() * 64 + 64));
    t.quoted(file_kind, true);
    t.number(1);
    t.end();
    t.text += QString::number(table.size());
    t.end();
    for (const drill_outcome* o : table) {
        t.quoted(o->set_file, true);
        t.quoted(o->p.mondai);
        t.quoted(o->p.kanji);
        t.number(o->p.iti);
        t.number(o->p.mojisu);
        t.end();
    }
    t.text += QString::number(drills.size());
    for (size_t i = 0; i < drills.size(); ++i) {
        // The line end goes before each drill, closing the count line or the previous drill, so
        // the text stops without one and print supplies the last.
        t.end();
        t.quoted(drills[i].id, true);
        t.quoted(time_text(drills[i].when));
        t.number(kind_number(drills[i].kind));
        t.quoted(answers_text(per_drill[i], drills[i].answers));
    }
    record_writer w;
    // the last line end is the plain line's own
    w.print(t.text);
    return w;
}

// Reads the kind line and version; false for another kind or version.
bool opened_as(record_reader& in, const QString& kind)
{
    QString k;
    int16_t version = 0;
    return in.read(k) == file_error::none && k == kind && in.read(version) == file_error::none && version == 1;
}

// One drill line: id, time, kind, answers over `table`; nullopt when it is none.
std::optional<answer_drill> read_drill_line(record_reader& in, const std::vector<drill_outcome>& table,
                                            file_error& e)
{
    QString id, when, answers;
    int16_t kind = 0;
    // The chain stops at the first failed read, which leaves that error in e for the caller.
    if ((e = in.read(id)) != file_error::none || (e = in.read(when)) != file_error::none ||
        (e = in.read(kind)) != file_error::none || (e = in.read(answers)) != file_error::none)
        return std::nullopt;
    answer_drill d;
    d.id = id;
    d.when = time_from(when);
    const std::optional<drill_kind> k = kind_from(kind);
    std::vector<std::pair<int, bool>> marks;
    // The fields were read without error but their contents do not fit, so e is still none here.
    // It is set to overflow so that the caller has an error to report.
    if (!valid_drill_id(id) || !d.when.isValid() || !k || !parse_answers(answers, int(table.size()), marks)) {
        e = file_error::overflow;
        return std::nullopt;
    }
    d.kind = *k;
    d.answers.reserve(marks.size());
    for (const auto& [n, right] : marks) {
        // A copy, since several drills may share one table entry while the mark belongs to this
        // answer alone.
        drill_outcome o = table[size_t(n)];
        o.right = right;
        d.answers.push_back(o);
    }
    return d;
}

// One problem line: set, sentence, kanji, iti, mojisu.
bool read_problem_line(record_reader& in, drill_outcome& o, file_error& e)
{
    if ((e = in.read(o.set_file)) != file_error::none || (e = in.read(o.p.mondai)) != file_error::none ||
        (e = in.read(o.p.kanji)) != file_error::none || (e = in.read(o.p.iti)) != file_error::none ||
        (e = in.read(o.p.mojisu)) != file_error::none)
        return false;
    // The file has no field for kotae, so it is filled from kanji, just as record_answers does
    // before saving.
    o.p.kotae = o.p.kanji;
    return true;
}

// Drills read before the first bad line are returned together with damaged set, so a caller can
// still use them. A fault in the problem table yields no drills at all.
answer_load read_answer_records(record_reader& in, bool bad_bytes)
{
    answer_load out;
    bool whole = false;
    file_error e = file_error::none;
    int16_t problems = 0, drills = 0;
    std::vector<drill_outcome> table;
    if (!opened_as(in, file_kind) || (e = in.read(problems)) != file_error::none || problems < 0) {
        out.damaged = true;
        // e is still none when the kind or version was wrong or the count negative, and overflow
        // stands in for it.
        out.error = e == file_error::none ? file_error::overflow : e;
        return out;
    }
    table.reserve(size_t(problems));
    for (int16_t i = 0; i < problems; ++i) {
        drill_outcome o;
        if (!read_problem_line(in, o, e)) {
            // without the whole table no drill can be read
            out.damaged = true;
            out.error = e;
            return out;
        }
        table.push_back(std::move(o));
    }
    if ((e = in.read(drills)) == file_error::none && drills >= 0) {
        whole = true;
        for (int16_t i = 0; i < drills && whole; ++i) {
            std::optional<answer_drill> d = read_drill_line(in, table, e);
            if (d)
                out.drills.push_back(std::move(*d));
            else
                whole = false;
        }
        // Text after the announced number of drills also counts as damage, though the drills
        // themselves are kept.
        if (whole) whole = in.only_blanks_follow();
    }
    // Undecodable bytes take precedence over any other error, even when every line could be
    // parsed.
    if (bad_bytes) {
        whole = false;
        e = file_error::bad_encoding;
    }
    if (!whole) {
        out.damaged = true;
        out.error = e == file_error::none ? file_error::overflow : e;
    }
    return out;
}

answer_load read_path(const QString& path)
{
    QByteArray bytes;
    const file_error opened = read_regular_file(path, max_answer_file_size, bytes);
    // No file yet is an empty record and not damage: the first save starts from here.
    if (opened == file_error::not_found) return {};
    if (opened != file_error::none) {
        answer_load out;
        out.error = opened;
        out.damaged = true;
        return out;
    }
    return read_answer_bytes(bytes);
}

// Reads the record and remembers what it found for the first replace after.
answer_load read_guarded(replace_guard& guard, const QString& path)
{
    answer_load got = read_path(path);
    // a file replaced on another PC may read cut short for a moment through this one
    for (int again = 0; again < 4 && got.damaged && got.error != file_error::unreadable; ++again) {
        QThread::msleep(40 + 40 * again);
        got = read_path(path);
    }
    // The guard is told of the last read only, so this must come after the retries and before the
    // first replace.
    guard.read(path, !got.damaged);
    return got;
}

// Two different ids: file_id names the pending file for removing it, while drill.id tells whether
// the record already holds the drill.
struct pending_drill {
    QString file_id;
    answer_drill drill;
};

std::vector<pending_drill> pending_drills_of(const QString& path)
{
    std::vector<pending_drill> out;
    // Pending files that do not parse are passed over here and stay on disk.
    for (const pending_file& f : pending_files_of(path, max_pending_drill_size))
        if (std::optional<answer_drill> d = read_pending_drill(f.bytes)) out.push_back({f.id, std::move(*d)});
    return out;
}

bool holds(const std::vector<answer_drill>& drills, const QString& id)
{
    for (const answer_drill& d : drills)
        if (d.id == id) return true;
    return false;
}

// A pending drill the record has, or one the bound has let go already (older
// than everything a full record keeps): it must not come in again.
bool taken_in(const std::vector<answer_drill>& record, const answer_drill& d)
{
    if (holds(record, d.id)) return true;
    int answers = 0;
    for (const answer_drill& r : record) answers += int(r.answers.size());
    // record.front() is taken as the oldest drill. Suppose the bound were 1000 and the record held
    // 995 answers: a ten-answer drill older than the front would be dropped by the bound anyway,
    // so it counts as taken in. With 990 it would still fit and is merged. An equal time does not
    // count as older.
    return answers + int(d.answers.size()) > max_kept_answers && !record.empty() && d.when < record.front().when;
}

// a server may refuse a replace for a moment (a file another PC has open)
template <class Write>
file_error soon(Write&& write)
{
    // Five tries in all, with waits of 20, 50, 80 and 110 ms between them, and the last error is
    // returned.
    file_error e = write();
    for (int again = 0; again < 4 && e != file_error::none; ++again) {
        QThread::msleep(20 + 30 * again);
        e = write();
    }
    return e;
}

}  // namespace

QString learner_answer_file_name(const QString& learner)
{
    return QStringLiteral("k4") + learner + QStringLiteral(".kot");
}

QString answer_file_of(const QString& score_file)
{
    // Swaps the ending, so "k4a.dat" gives "k4a.kot". Any other ending, capitals included, gives
    // an empty path.
    if (!score_file.endsWith(QLatin1String(".dat"))) return {};
    return score_file.chopped(4) + QStringLiteral(".kot");
}

QString current_answer_file(const mkanji2& st, const QString& program_folder)
{
    // An empty path means the name cannot be used in a file name. read_answers then gives no rows,
    // and saving reports failure.
    if (!st.kojin) return file_in(program_folder, shared_answer_file_name);
    return learner_file_name_safe(st.namae) ? file_in(program_folder, learner_answer_file_name(st.namae)) : QString();
}

bool same_problem(const answer_row& a, const answer_row& b)
{
    // The same five fields as problem_key, so the two must change together.
    return a.set_file == b.set_file && a.mondai == b.mondai && a.kanji == b.kanji && a.iti == b.iti &&
           a.mojisu == b.mojisu;
}

std::vector<answer_row> answer_rows(const std::vector<answer_drill>& drills)
{
    // One row per answer, in drill order, each carrying the kind and time of its drill.
    // review_states relies on that order.
    std::vector<answer_row> rows;
    size_t n = 0;
    for (const answer_drill& d : drills) n += d.answers.size();
    rows.reserve(n);
    for (const answer_drill& d : drills)
        for (const drill_outcome& o : d.answers)
            rows.push_back({o.set_file, o.p.mondai, o.p.kanji, o.p.iti, o.p.mojisu, d.kind, o.right, d.when});
    return rows;
}

QByteArray answer_file_bytes(const std::vector<answer_drill>& drills) { return answer_lines(drills).bytes(); }

answer_load read_answer_bytes(const QByteArray& bytes)
{
    // Checked before anything is decoded, as the bytes may come from elsewhere than read_path,
    // which sets the same limit.
    if (bytes.size() > max_answer_file_size) {
        answer_load out;
        out.error = file_error::too_large;
        out.damaged = true;
        return out;
    }
    // the drill lines are ASCII: only the part up to the last line with another
    // byte needs the converter (a line end is never part of a two-byte character)
    qsizetype cut = bytes.size();
    while (cut > 0 && static_cast<unsigned char>(bytes[cut - 1]) < 0x80) --cut;
    if (cut > 0) {
        // The split falls just after a line end, so no character is cut in two. If the last
        // non-ASCII byte is at index 99, cut is 100 and moves to just past the next newline, or to
        // the end when there is none.
        const qsizetype end = bytes.indexOf('\n', cut);
        cut = end < 0 ? bytes.size() : end + 1;
    }
    // Each half reports its own decoding, and either one failing marks the whole record as badly
    // encoded.
    bool ok = true, tail_ok = true;
    QString text = cp932::decode(bytes.left(cut), &ok);
    text += cp932::decode(bytes.mid(cut), &tail_ok);
    record_reader in;
    in.open_text(text);
    answer_load out = read_answer_records(in, !(ok && tail_ok));
    // every line the writer makes ends so: a file without it was cut short
    if (!out.damaged && !bytes.endsWith("\r\n")) {
        // and its last drill may have lost answers
        if (!out.drills.empty()) out.drills.pop_back();
        out.damaged = true;
        out.error = file_error::past_end;
    }
    return out;
}

answer_load read_answer_file(const QString& path) { return read_path(path); }

std::vector<answer_row> read_answers(const QString& path)
{
    if (path.isEmpty()) return {};
    // A damaged record still gives the drills that could be read. No lock is taken.
    std::vector<answer_drill> drills = read_answer_file(path).drills;
    for (pending_drill& p : pending_drills_of(path))
        if (!taken_in(drills, p.drill)) drills.push_back(std::move(p.drill));
    // The same merge and bound as in save_answers, so the rows match what the next save would keep
    // of these drills.
    bound_drills(drills);
    return answer_rows(drills);
}

// Drops whole drills from the front and never splits one. With keep at 25 and three drills of ten
// answers, the newest two stay, 20 answers in all. If the newest drill alone is larger than keep,
// nothing stays.
void bound_drills(std::vector<answer_drill>& drills, int keep)
{
    int answers = 0;
    size_t first = drills.size();
    // from the newest back, as many whole drills as fit
    while (first > 0 && answers + int(drills[first - 1].answers.size()) <= keep) {
        --first;
        answers += int(drills[first].answers.size());
    }
    drills.erase(drills.begin(), drills.begin() + qsizetype(first));
}

QString new_drill_id()
{
    // 64 random bits padded with zeros to 16 hex digits, the form valid_drill_id asks for. The id
    // is how a merge recognises a drill it already has.
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

// read_pending_drill writes the drill again through this and compares the bytes, so any change to
// the layout makes pending files already on disk unreadable.
QByteArray pending_drill_bytes(const answer_drill& d)
{
    record_writer w;
    w.record({pending_kind, int16_t(1)});
    w.record({d.id, time_text(d.when), kind_number(d.kind), int16_t(d.answers.size())});
    for (const drill_outcome& o : d.answers)
        w.record({quote_safe(o.set_file), quote_safe(o.p.mondai), quote_safe(o.p.kanji), o.p.iti, o.p.mojisu, o.right});
    return w.bytes();
}

std::optional<answer_drill> read_pending_drill(const QByteArray& bytes)
{
    if (bytes.size() > max_pending_drill_size) return std::nullopt;
    bool ok = true;
    record_reader in;
    in.open_text(cp932::decode(bytes, &ok));
    if (!ok) return std::nullopt;
    answer_drill d;
    QString when;
    int16_t kind = 0, n = 0;
    if (!opened_as(in, pending_kind) || in.read(d.id) != file_error::none || in.read(when) != file_error::none ||
        in.read(kind) != file_error::none || in.read(n) != file_error::none)
        return std::nullopt;
    d.when = time_from(when);
    const std::optional<drill_kind> k = kind_from(kind);
    // A pending file must hold 1 to 10 answers, which also bounds the loop below.
    if (!valid_drill_id(d.id) || !d.when.isValid() || !k || n < 1 || n > max_drill_answers) return std::nullopt;
    d.kind = *k;
    for (int16_t i = 0; i < n; ++i) {
        drill_outcome o;
        file_error e = file_error::none;
        if (!read_problem_line(in, o, e) || in.read(o.right) != file_error::none) return std::nullopt;
        d.answers.push_back(std::move(o));
    }
    // only what the writer makes: a file written whole reads back to its own bytes
    if (!in.only_blanks_follow() || pending_drill_bytes(d) != bytes) return std::nullopt;
    return d;
}

// The drill goes either straight into the record or, when the lock is not had at once, first into
// a pending file of its own that any later save can merge. So saved can mean that it only waits
// there. busy means that neither the lock nor a pending file could be had.
save_outcome save_answers(const QString& path, const answer_drill& finished, std::chrono::milliseconds wait,
                          QString* kept_copy)
{
    if (path.isEmpty()) return save_outcome::failed;
    answer_drill drill = finished;
    // Brings the time to the form read back from a file, whole seconds labelled UTC, so that
    // comparing it with stored drills holds.
    drill.when = wall_clock(finished.when);
    const bool trusted = locks_trusted();
    file_lock lock(path);
    QString pending_id;
    auto keep_pending = [&] {
        // Once written, the pending file is not written again, so this may be called at each point
        // that needs it. A failed write leaves pending_id empty and the next call tries anew under
        // a new id.
        if (!pending_id.isEmpty()) return true;
        const QString id = new_pending_id();
        if (write_pending(path, id, pending_drill_bytes(drill)) != file_error::none) return false;
        pending_id = id;
        return true;
    };
    // where a lock cannot be trusted, the pending file comes first whatever the lock says
    file_lock::state got = trusted ? lock.acquire(std::chrono::milliseconds(0)) : file_lock::state::busy;
    if (got == file_lock::state::busy || got == file_lock::state::unusable) {
        keep_pending();
        // as for the score file: the program holding the lock meanwhile puts the
        // pending drill in and then removes its file, and the lock is not needed
        // any more (a pending file the server refused is written again meanwhile)
        const auto merged_by_another = [&] {
            // This program has not removed the file at this point, so its absence tells that
            // another has merged the drill.
            return keep_pending() && entry_at(pending_path(path, pending_id)) == entry_kind::missing;
        };
        if (got == file_lock::state::busy) got = lock.acquire(wait, merged_by_another);
        // Looks once more after the wait has run out, as the merge may have finished since the
        // last check.
        if (got == file_lock::state::busy && merged_by_another()) return save_outcome::saved;
    }
    // Without the lock the record is left alone. A pending file is enough to report saved.
    if (got == file_lock::state::busy || got == file_lock::state::unusable)
        return pending_id.isEmpty() ? save_outcome::busy : save_outcome::saved;

    replace_guard guard;
    // Replaces by other programs are ruled out only when locks can be relied on and this one is
    // held. Otherwise the loop below has to check its own result.
    const bool held = trusted && got == file_lock::state::held;
    for (int attempt = 0;; ++attempt) {
        const answer_load now = read_guarded(guard, path);
        const std::vector<pending_drill> pending = pending_drills_of(path);
        std::vector<answer_drill> merged = now.drills;
        for (const pending_drill& p : pending)
            if (!taken_in(merged, p.drill)) merged.push_back(p.drill);
        // The drill may already have come in through its own pending file or through another
        // program's merge. Matching the id keeps it from being counted twice.
        if (!holds(merged, drill.id)) merged.push_back(drill);
        bound_drills(merged);
        const record_writer w = answer_lines(merged);
        if (soon([&] { return guard.replace(path, w); }) != file_error::none) {
            if (kept_copy) *kept_copy = guard.kept_copy();
            // what is kept pending is saved all the same, unless something that is
            // no record stands in the record's place
            const entry_kind there = entry_at(path);
            const bool record_possible = there == entry_kind::regular || there == entry_kind::missing;
            if (!record_possible) {
                // With failed as the answer the drill must not turn up later from a pending file,
                // so that file is taken back.
                if (!pending_id.isEmpty()) remove_pending(path, pending_id);
                return save_outcome::failed;
            }
            // The record could not be replaced just now but may be later, so the drill is left for
            // a later save to merge.
            return keep_pending() ? save_outcome::saved : save_outcome::failed;
        }
        if (kept_copy) *kept_copy = guard.kept_copy();
        // With no pending files there is nothing to confirm or remove.
        if (pending.empty()) return save_outcome::saved;

        // a pending file goes once the record, read again, is seen to hold it
        const answer_load after = read_answer_file(path);
        // True from the start when this drill has no pending file. Otherwise it must be seen in
        // the record read back.
        bool mine_in = pending_id.isEmpty();
        for (const pending_drill& p : pending) {
            const bool in_after = taken_in(after.drills, p.drill);
            if (p.file_id == pending_id) mine_in = mine_in || in_after;
            // where two programs may merge at once, only what a read before this merge held
            if (in_after && (held || taken_in(now.drills, p.drill))) remove_pending(path, p.file_id);
        }
        // Under a held lock one round is enough. Without it there are at most four, and a drill
        // still not seen in the record keeps its pending file, so it counts as saved.
        if (held || mine_in || attempt >= 3) return save_outcome::saved;
        // another program's replace won over this one's: merge once more, a little later
        QThread::msleep(50 + QRandomGenerator::global()->bounded(250));
    }
}

save_outcome record_answers(const mkanji2& st, const std::vector<drill_outcome>& answers,
                            const QString& program_folder, const QDateTime& now)
{
    // A drill with no answers counts as saved and touches no file.
    if (answers.empty()) return save_outcome::saved;
    const QString path = current_answer_file(st, program_folder);
    if (path.isEmpty()) return save_outcome::failed;
    answer_drill d;
    d.id = new_drill_id();
    d.when = wall_clock(now);
    d.kind = kind_of(st);
    for (const drill_outcome& a : answers) {
        // Answers past the tenth are left out, because both readers refuse a drill with more than
        // ten.
        if (int(d.answers.size()) >= max_drill_answers) break;
        drill_outcome o = a;
        // the set's own kanji field, wherever the drill kind holds it
        const QString kanji = kanji_of(a.p, d.kind);
        // Falls back in order: the kanji as the drill kind holds it, then the problem's own kanji
        // field, then kotae. Problems are told apart by this text, so the same one must come out
        // each time.
        o.p.kanji = kanji.isEmpty() ? (a.p.kanji.isEmpty() ? a.p.kotae : a.p.kanji) : kanji;
        o.p.kotae = o.p.kanji;
        o.p.hyoji.clear();
        d.answers.push_back(std::move(o));
    }
    return save_answers(path, d);
}

// Keeps the date and clock reading, drops the milliseconds and relabels the result as UTC without
// converting: 14:05:09.750 local becomes 14:05:09 UTC. Applying it twice changes nothing. An
// invalid time is returned as it is.
QDateTime wall_clock(const QDateTime& t)
{
    if (!t.isValid()) return t;
    const QTime c = t.time();
    return QDateTime(t.date(), QTime(c.hour(), c.minute(), c.second()), Qt::UTC);
}

// ---- review ----

std::chrono::seconds review_interval(int box)
{
    using days = std::chrono::duration<long long, std::ratio<86400>>;
    static const int interval_days[] = {0, 1, 3, 7, 16, 35};
    // The box is clamped to 0 to 5, one entry each. Box 2 gives 3 days, 259200 seconds, and box 0
    // is due at once.
    return std::chrono::duration_cast<std::chrono::seconds>(days(interval_days[std::clamp(box, 0, 5)]));
}

// Replays each problem's answers: a right one moves it up a box, to 5 at most, and a wrong one
// sends it back to 0. Right, right, wrong, right ends in box 1 with 4 asked and 1 missed.
std::vector<review_state> review_states(const std::vector<answer_row>& rows, drill_kind kind)
{
    std::vector<review_state> states;
    QHash<problem_key, size_t> at;
    at.reserve(qsizetype(rows.size() / 4 + 1));
    // the drills are oldest first; a problem's answers are taken in that order
    for (const answer_row& r : rows) {
        if (r.kind != kind) continue;
        const problem_key key(r);
        auto it = at.find(key);
        if (it == at.end()) {
            // The hash keeps an index and not a pointer, because states may move its elements as
            // it grows.
            it = at.insert(key, states.size());
            states.push_back({r, 0, 0, 0, {}});
        }
        review_state& s = states[*it];
        // With equal times the later row wins.
        if (r.when >= s.last.when) s.last = r;
        ++s.asked;
        if (r.right) {
            s.box = std::min(s.box + 1, 5);
        } else {
            ++s.missed;
            s.box = 0;
        }
    }
    // Done after the loop, when box and last answer are final. A problem in box 2 last answered on
    // 1 March at 10:00 is due on 4 March at 10:00.
    for (review_state& s : states) s.due = s.last.when.addSecs(review_interval(s.box).count());
    return states;
}

QString review_naiyou(drill_kind kind) { return naiyou_prefix(kind) + QStringLiteral("にがてな かんじ"); }

drill_plan choose_review(const std::vector<answer_row>& rows, drill_kind kind, const QDateTime& at)
{
    const QDateTime now = wall_clock(at);
    std::vector<review_state> due;
    for (review_state& s : review_states(rows, kind))
        if (s.due <= now) due.push_back(std::move(s));
    auto overdue = [&](const review_state& s) {
        // Box 0 has no interval, so an hour stands in and avoids dividing by zero. A problem
        // missed two hours ago comes out as 2.0.
        const double interval = std::max<double>(double(review_interval(s.box).count()), 3600.0);
        return double(s.due.secsTo(now)) / interval;
    };
    // Lowest box first, then the longest overdue, then the most missed. Full ties keep the order
    // in which the problems first appear in the rows.
    std::stable_sort(due.begin(), due.end(), [&](const review_state& a, const review_state& b) {
        if (a.box != b.box) return a.box < b.box;
        const double oa = overdue(a), ob = overdue(b);
        if (oa != ob) return oa > ob;
        return a.missed > b.missed;
    });
    drill_plan plan;
    plan.kind = kind;
    // With nothing due, the plan carries its kind but no title and no problems.
    if (due.empty()) return plan;
    plan.naiyou = review_naiyou(kind);
    for (size_t i = 0; i < due.size() && i < size_t(max_planned_problems); ++i) {
        const answer_row& r = due[i].last;
        plan.problems.push_back({r.set_file, make_problem(kind, r.mondai, r.kanji, r.iti, r.mojisu)});
    }
    return plan;
}

// ---- the kanji missed most ----

void sort_missed(std::vector<missed_kanji>& list, missed_order order, bool descending)
{
    // Gives -1, 0 or 1, so that the caller can tell a tie from less and turn the direction without
    // disturbing the tie-breaks.
    auto key_less = [order](const missed_kanji& a, const missed_kanji& b) -> int {
        switch (order) {
        case missed_order::missed: return a.missed < b.missed ? -1 : a.missed > b.missed;
        // Cross-multiplied: 1 of 3 against 2 of 6 compares 1*6 with 2*3 and is a tie. The cast
        // comes before the product, so it is formed in long long.
        case missed_order::rate: {
            // exact: missed/asked against missed/asked without rounding
            const long long l = (long long)a.missed * b.asked, r = (long long)b.missed * a.asked;
            return l < r ? -1 : l > r;
        }
        case missed_order::last_missed: return a.last_missed < b.last_missed ? -1 : a.last_missed > b.last_missed;
        case missed_order::kanji: return a.kanji < b.kanji ? -1 : a.kanji > b.kanji;
        case missed_order::learners: return a.learners < b.learners ? -1 : a.learners > b.learners;
        }
        return 0;
    };
    std::stable_sort(list.begin(), list.end(), [&](const missed_kanji& a, const missed_kanji& b) {
        const int c = key_less(a, b);
        // descending turns the chosen key alone. Ties go to the more often missed and then to
        // kanji order in both directions.
        if (c != 0) return descending ? c > 0 : c < 0;
        if (a.missed != b.missed) return a.missed > b.missed;
        return a.kanji < b.kanji;
    });
}

namespace {

// Counts per kanji over one or more learners. at gives a kanji's place in list, and last_learner
// runs parallel to list, so the two must grow together.
struct tally {
    QHash<QString, size_t> at;
    std::vector<missed_kanji> list;
    // the learner who last counted each entry as missed
    std::vector<int> last_learner;

    void add(const std::vector<answer_row>& rows, drill_kind kind, int learner)
    {
        for (const answer_row& r : rows) {
            // unknown serves as "both kinds" here.
            if (kind != drill_kind::unknown && r.kind != kind) continue;
            auto it = at.find(r.kanji);
            if (it == at.end()) {
                it = at.insert(r.kanji, list.size());
                list.push_back({r.kanji, 0, 0, 0, {}});
                // -1 matches no learner, so even learner 0 is counted at a first miss.
                last_learner.push_back(-1);
            }
            missed_kanji& m = list[*it];
            ++m.asked;
            if (r.right) continue;
            ++m.missed;
            if (!m.last_missed.isValid() || r.when > m.last_missed) m.last_missed = r.when;
            // A learner counts once per kanji however often it was missed: three misses by one
            // learner give missed 3 and learners 1. This holds as long as each learner's rows
            // arrive in a single add call.
            if (last_learner[*it] != learner) {
                last_learner[*it] = learner;
                ++m.learners;
            }
        }
    }

    // Moves the entries out of list, so the tally is spent afterwards. Kanji that were asked but
    // never missed are left out.
    std::vector<missed_kanji> missed_only()
    {
        std::vector<missed_kanji> out;
        for (missed_kanji& m : list)
            if (m.missed > 0) out.push_back(std::move(m));
        sort_missed(out);
        return out;
    }
};

}  // namespace

std::vector<missed_kanji> missed_most(const std::vector<answer_row>& rows, drill_kind kind)
{
    // All rows count as one learner's, so learners is 1 in every entry returned.
    tally t;
    t.add(rows, kind, 0);
    return t.missed_only();
}

std::vector<learner_answers> read_class_answers(const QString& program_folder, const QStringList& names,
                                                bool with_shared)
{
    std::vector<learner_answers> out;
    // The shared record comes first, under an empty name.
    if (with_shared) out.push_back({QString(), read_answers(file_in(program_folder, shared_answer_file_name))});
    // Names that cannot be used in a file name are skipped, so the result can be shorter than
    // names and must not be matched to it by index.
    for (const QString& name : names)
        if (learner_file_name_safe(name))
            out.push_back({name, read_answers(file_in(program_folder, learner_answer_file_name(name)))});
    return out;
}

std::vector<missed_kanji> class_missed_most(const std::vector<learner_answers>& learners, drill_kind kind)
{
    tally t;
    // The index serves as the learner's number, so two entries under the same name count as two
    // learners, and the shared record, when present, counts as one more.
    for (size_t i = 0; i < learners.size(); ++i) t.add(learners[i].rows, kind, int(i));
    return t.missed_only();
}
