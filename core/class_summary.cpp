/*
 * Gathers the class's score and answer records into tables and turns those into CSV bytes.
 * class_lines lays out rows holding just a name and a file, then read_class_records replaces each
 * one with the summary of its score file. Row 0 stands for the shared record, and the missed-kanji
 * code relies on that position. That code passes one vector of sources through three steps: pick
 * the files, read and count them on several threads, then deal the counts out to the rows.
 */
#include "class_summary.h"

#include "learners.h"
#include "pending_rows.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>


namespace {
// Negative points mean they could not be read; 0 is a real score and counts. Averages, graph
// points and CSV cells all go through here, so they agree on which results have points.
std::optional<int> points_or_none(const score_row& r)
{
    return r.points >= 0 ? std::optional<int>(r.points) : std::nullopt;
}
}

// Every row counts as a drill, but the average divides by readable points alone: 80, unreadable,
// 75 gives 3 drills and 77.5.
learner_summary summarize(const QString& name, const QString& file, const score_load& record)
{
    learner_summary s;
    s.name = name;
    s.file = file;
    // the decoder stands U+FFFD for bytes it could not read
    s.name_unreadable = name.contains(QChar::ReplacementCharacter);
    s.damaged = record.damaged || s.name_unreadable;
    s.drills = int(record.rows.size());
    // back() needs at least one row. It is taken as the newest, so rows must come oldest first; if
    // its points are unreadable, last_points stays empty and no older result stands in.
    if (!record.rows.empty()) {
        const score_row& last = record.rows.back();
        s.last_date = last.date_cell();
        s.last_points = points_or_none(last);
    }
    int sum = 0, counted = 0;
    for (const score_row& r : record.rows)
        if (const auto p = points_or_none(r)) {
            sum += *p;
            ++counted;
        }
    // With nothing counted the average stays empty, which keeps "no result" apart from an average
    // of 0.
    if (counted) s.average = double(sum) / counted;
    return s;
}

score_load read_record_file(const QString& program_folder, const QString& file)
{
    // only a file of the folder itself: a name from the list that would reach
    // elsewhere reads nothing
    if (file.isEmpty() || file.contains(u'/') || file.contains(u'\\') || file == u"." || file == u"..") {
        // An empty name ends here too, so a learner without a file gets a row marked damaged.
        score_load none;
        none.damaged = true;
        none.error = file_error::not_found;
        return none;
    }
    record_reader in;
    const QString path = file_in(program_folder, file);
    score_load got = read_score_records(in, in.open(path));
    // what the grade table shows: with the drills still pending beside the file
    got.rows = with_pending_rows(std::move(got.rows), path, size_t(max_result_rows));
    return got;
}

class_summary class_lines(const QString& program_folder)
{
    class_summary c;
    auto line = [&c](const QString& name, const QString& file) {
        learner_summary s;
        s.name = name;
        s.file = file;
        c.rows.push_back(s);
    };
    // Must be added first: missed_sources starts at row 1 and would otherwise pass over a learner.
    line(shared_learner_label, shared_score_file_name);
    // the list as the learner screen shows it, learners still pending included
    learner_store list;
    // Has to run before names() is asked. Damage is only noted, and the loop goes on with the
    // names the list gives.
    c.list_damaged = list.read(program_folder).damaged;
    for (const QString& name : list.names()) {
        // the name check that saving makes: a name no learner could have been
        // given has no file of ours, and its line says the list is not right
        const bool own = learner_file_name_safe(name) && check_learner_name(name) == name_fault::none;
        // The empty file name is a marker: read_record_file reports it as damaged, missed_sources
        // skips it and missed_lists_of leaves its list empty.
        line(name, own ? learner_score_file_name(name) : QString());
    }
    return c;
}

// Rows are replaced in place, so their order and number stay. The new summary is finished before
// it overwrites the row whose name and file it was made from.
void read_class_records(const QString& program_folder, class_summary& c)
{
    for (learner_summary& s : c.rows) s = summarize(s.name, s.file, read_record_file(program_folder, s.file));
}

class_summary read_class(const QString& program_folder)
{
    class_summary c = class_lines(program_folder);
    read_class_records(program_folder, c);
    return c;
}

namespace {

// One answer record a summary line reads, and what it holds.
struct missed_source {
    QString name;  // empty: みんなで
    QString path;
    std::vector<answer_row> rows;
    std::vector<missed_kanji> missed;
};

// Only the names whose score file the summary reads: the same name check.
std::vector<missed_source> missed_sources(const QString& program_folder, const class_summary& c, bool with_shared)
{
    std::vector<missed_source> records;
    if (with_shared) records.push_back({QString(), file_in(program_folder, shared_answer_file_name), {}, {}});
    QStringList names;
    // A name listed twice gives one source, or its answers would enter the class count twice.
    // Names differing only in case are different learners.
    for (size_t i = 1; i < c.rows.size(); ++i)
        if (!c.rows[i].file.isEmpty() && !names.contains(c.rows[i].name, Qt::CaseSensitive)) {
            names << c.rows[i].name;
            records.push_back({c.rows[i].name, file_in(program_folder, learner_answer_file_name(c.rows[i].name)), {}, {}});
        }
    return records;
}

// Each record is read and counted on its own, on the cores this process may
// use (up to four) but one, which the window keeps for the score files:
// reading 41 records of 2000 answers is most of its opening.
void read_missed(std::vector<missed_source>& records)
{
    // Hands each index to exactly one thread, so no two touch the same record and no lock is
    // needed. The vector must not change size meanwhile.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < records.size();) {
            records[i].rows = read_answers(records[i].path);
            records[i].missed = missed_most(records[i].rows);
        }
    };
    // Eight cores give 7, clamped to 4; one core gives 0, raised to 1. The calling thread is one
    // of these workers, so 4 workers mean at most three helpers, and fewer when records are few.
    const int workers = std::clamp(QThread::idealThreadCount() - 1, 1, 4);
    std::vector<std::thread> helpers;
    for (int k = 1; k < workers && size_t(k) < records.size(); ++k) helpers.emplace_back(work);
    work();
    // The helpers refer to the local counter and the caller's vector, so they must end before this
    // returns.
    for (std::thread& t : helpers) t.join();
}

// The whole class's list, then one per summary line; the records' rows are used up.
std::vector<missed_list> missed_lists_of(const class_summary& c, bool with_shared, std::vector<missed_source>& records)
{
    std::vector<missed_list> out;
    std::vector<learner_answers> everyone;
    // Only name and missed of a source may be used after this move.
    for (missed_source& r : records) everyone.push_back({r.name, std::move(r.rows)});
    out.push_back({whole_class_label, class_missed_most(everyone)});
    for (size_t i = 0; i < c.rows.size(); ++i) {
        missed_list l{c.rows[i].name, {}};
        // The shared source carries an empty name while row 0 carries its label, hence the
        // separate key.
        const QString key = i == 0 && with_shared ? QString() : c.rows[i].name;
        if (i == 0 || !c.rows[i].file.isEmpty())
            for (const missed_source& r : records)
                if (r.name == key) {
                    // Copied, not moved, since a name listed twice needs the same list on both
                    // lines.
                    l.kanji = r.missed;
                    break;
                }
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace

std::vector<missed_list> read_class_missed(const QString& program_folder, const class_summary& c)
{
    const bool with_shared = !c.rows.empty() && c.rows[0].file == shared_score_file_name;
    std::vector<missed_source> records = missed_sources(program_folder, c, with_shared);
    read_missed(records);
    return missed_lists_of(c, with_shared, records);
}

std::vector<progress_point> progress_points(const std::vector<score_row>& rows)
{
    std::vector<progress_point> out;
    for (const score_row& r : rows) {
        const auto p = points_or_none(r);
        if (!p) continue;
        progress_point pt;
        // Counts only results with points: if the second of three is unreadable, the third gets
        // index 1.
        pt.index = int(out.size());
        pt.date_text = r.date_cell();
        pt.date = r.date;
        pt.points = *p;
        pt.kind = kind_of(r.naiyou);
        out.push_back(pt);
    }
    for (size_t i = 0; i < out.size(); ++i) {
        // Compared before subtracting, because size_t would wrap below 0. At i = 3 the window is 0
        // to 3, four results; at i = 11 it is 2 to 11, ten results.
        const size_t from = i + 1 >= size_t(recent_results) ? i + 1 - recent_results : 0;
        int sum = 0;
        for (size_t k = from; k <= i; ++k) sum += out[k].points;
        out[i].recent_average = double(sum) / double(i - from + 1);
    }
    return out;
}

QString average_text(double average)
{
    // QString::number ignores the system locale, so the decimal mark is a dot. class_csv writes
    // this text unquoted, where a comma would split the column.
    return QString::number(average, 'f', 1);
}

QString csv_date(const QString& recorded)
{
    const QDate d = parse_short_date(recorded);
    return d.isValid() ? d.toString(Qt::ISODate) : recorded;
}

QString csv_file_name(const QString& who)
{
    // Replaces one character by one: " A/B " gives "A_B.csv".
    QString name;
    for (QChar c : who.trimmed())
        name += (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c)) ? QChar(u'_') : c;
    // a name of dots would be a folder, not a file
    if (name.isEmpty() || name.count(u'.') == name.size()) name = QStringLiteral("きろく");
    // Cut before the ending is added, so a long name still ends in .csv.
    return name.left(100) + QStringLiteral(".csv");
}

QByteArray csv_field(const QString& text)
{
    QString t = text;
    // = + - @ at the start would make a spreadsheet compute the field
    if (!t.isEmpty() && QStringView(u"=+-@\t\r").contains(t.front())) t.prepend(u'\'');
    // Quotes are doubled before the outer pair goes on, or that pair would be doubled too: =A"1
    // becomes "'=A""1".
    t.replace(u'"', QStringLiteral("\"\""));
    return '"' + t.toUtf8() + '"';
}

namespace {

const QByteArray bom("\xEF\xBB\xBF");

// Only joins: fields must arrive quoted if they need it.
QByteArray line(const QList<QByteArray>& fields)
{
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += fields[i];
    }
    return out + "\r\n";
}

// No value gives an empty cell, so a missing score is not read as 0.
QByteArray number_or_empty(const std::optional<int>& v)
{
    return v ? QByteArray::number(*v) : QByteArray();
}

}

QByteArray class_csv(const class_summary& c)
{
    QByteArray out = bom;
    out += line({csv_field(QStringLiteral("名前")), csv_field(QStringLiteral("回数")),
                 csv_field(QStringLiteral("最後の日")), csv_field(QStringLiteral("平均")),
                 csv_field(QStringLiteral("最後の点")), csv_field(QStringLiteral("記録"))});
    for (const learner_summary& s : c.rows)
        out += line({csv_field(s.name), QByteArray::number(s.drills), csv_field(csv_date(s.last_date)),
                     s.average ? average_text(*s.average).toUtf8() : QByteArray(), number_or_empty(s.last_points),
                     csv_field(s.damaged ? QStringLiteral("読めないところがあります") : QString())});
    return out;
}

QByteArray record_csv(const std::vector<score_row>& rows)
{
    QByteArray out = bom;
    out += line({csv_field(QStringLiteral("回")), csv_field(QStringLiteral("名前")),
                 csv_field(QStringLiteral("学習した日")), csv_field(QStringLiteral("学年")),
                 csv_field(QStringLiteral("学習した内容")), csv_field(QStringLiteral("得点"))});
    // Numbers every row, unreadable ones included, so it can run ahead of the index in
    // progress_points.
    int k = 0;
    for (const score_row& r : rows) {
        // Unreadable points are written as the text points_cell gives, so the row still shows
        // something.
        const auto p = points_or_none(r);
        out += line({QByteArray::number(++k), csv_field(r.name), csv_field(csv_date(r.date_cell())), csv_field(r.grade_cell()),
                     csv_field(r.naiyou), p ? QByteArray::number(*p) : csv_field(r.points_cell())});
    }
    return out;
}

QString rate_text(double rate)
{
    // Whole percent: 2 of 3 shows 67%, while missed_csv writes 66.7.
    return QString::number(qRound(rate * 100)) + u'%';
}

QString missed_csv_path(const QString& first_csv)
{
    QString base = first_csv;
    // "a.CSV" loses its ending too; a path without one just gains the new ending.
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
    return base + QStringLiteral("_にがてな漢字.csv");
}

QByteArray missed_csv(const std::vector<missed_list>& lists)
{
    QByteArray out = bom;
    out += line({csv_field(QStringLiteral("名前")), csv_field(QStringLiteral("漢字")),
                 csv_field(QStringLiteral("まちがえた回数")), csv_field(QStringLiteral("こたえた回数")),
                 csv_field(QStringLiteral("まちがえた割合（％）")), csv_field(QStringLiteral("最後にまちがえた日")),
                 csv_field(QStringLiteral("まちがえた人数"))});
    // A list without kanji adds no line, so that learner does not appear.
    for (const missed_list& l : lists)
        for (const missed_kanji& k : l.kanji)
            out += line({csv_field(l.who), csv_field(k.kanji), QByteArray::number(k.missed), QByteArray::number(k.asked),
                         QByteArray::number(k.rate() * 100, 'f', 1),
                         csv_field(k.last_missed.isValid() ? k.last_missed.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                                           : QString()),
                         QByteArray::number(k.learners)});
    return out;
}

bool write_whole_file(const QString& path, const QByteArray& bytes)
{
    return commit_bytes(path, bytes) == file_error::none;
}
