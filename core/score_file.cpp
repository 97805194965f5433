/*
 * Turns score files into rows and rows back into files. A read passes five texts per result to
 * score_row, which parses date, grade and points and keeps a text only where its value would be
 * formatted differently; writing asks the row for its cells again, so unchanged rows give back
 * what was read. score_store joins both directions through its guard: read tells it whether the
 * file was damaged, and save and erase replace the file through it, so the read has to come first.
 */
#include "score_file.h"

#include "drill_model.h"
#include "guarded_replace.h"

#include <QDate>
#include <algorithm>
#include <QFile>

QString learner_score_file_name(const QString& learner)
{
    return QStringLiteral("k4") + learner + QStringLiteral(".dat");
}

bool learner_file_name_safe(const QString& learner)
{
    for (const QChar c : learner)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
    constexpr qsizetype longest_file_name = 255;
    // The limit counts encoded bytes, not characters. In UTF-8 a kanji takes three: with the six
    // bytes of "k4" and ".dat", 83 kanji make 255 and pass, 84 make 258 and fail.
    return QFile::encodeName(learner_score_file_name(learner)).size() <= longest_file_name;
}

QString current_score_file(const mkanji2& st, const QString& program_folder)
{
    if (!st.kojin) return file_in(program_folder, shared_score_file_name);
    return learner_file_name_safe(st.namae) ? file_in(program_folder, learner_score_file_name(st.namae)) : QString();
}

QString grade_text(int index)
{
    static const char16_t* const texts[] = {u"１年", u"２年", u"３年", u"４年", u"５年", u"６年"};
    return index >= 0 && index < 6 ? QString::fromUtf16(texts[index]) : QString();
}

int grade_index(const QString& text)
{
    for (int i = 0; i < 6; ++i)
        if (grade_text(i) == text) return i;
    return -1;
}

QString points_text_of(int points)
{
    return points < 0 ? QString() : QString::number(points) + u'点';
}

QString points_text(int16_t seikai_su)
{
    return points_text_of(drill_points(seikai_su));
}

QString points_text(const mkanji2& st)
{
    return points_text_of(drill_points(st));
}

std::optional<int> parse_points(const QString& text)
{
    // One to three digits and the mark, so v stays below 1000 and cannot overflow. "080点" passes
    // as 80; the row then keeps its text, because 80 formats as "80点".
    if (!text.endsWith(u'点') || text.size() < 2 || text.size() > 4) return std::nullopt;
    int v = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const QChar c = text[i];
        // Only ASCII digits count; full-width ones end here and the row gets -1.
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v > 100) return std::nullopt;
    return v;
}

QString short_date(const QDate& day)
{
    return day.toString(QStringLiteral("yy/MM/dd")).left(8);
}

QDate parse_short_date(const QString& text)
{
    const QDate d = QDate::fromString(text, QStringLiteral("yy/MM/dd"));
    // Qt reads a two-digit year in the 1900s; the records are of this century
    return d.isValid() ? d.addYears(100) : QDate();
}

namespace {
// the text as read, where formatting its value would give another
template <typename T>
std::optional<text_as_read<T>> kept_unless(const QString& text, const T& value, const QString& formatted)
{
    if (formatted == text) return std::nullopt;
    return text_as_read<T>{value, text};
}

template <typename T>
QString as_read_or(const std::optional<text_as_read<T>>& read, const T& value, const QString& formatted)
{
    // The kept text holds only while the value is the one it was read as: an unknown grade text
    // reads as -1 and is shown as it stands, but once the grade is set to 2 the cell says "３年".
    return read && read->value == value ? read->text : formatted;
}
}

score_row::score_row(QString name_, QDate date_, int grade_, QString naiyou_, int points_)
    : name(std::move(name_)), date(date_), grade(grade_), naiyou(std::move(naiyou_)), points(points_)
{
}

score_row::score_row(const QString& name_, const QString& date_cell_, const QString& grade_cell_,
                     const QString& naiyou_, const QString& points_cell_)
    : name(name_), date(parse_short_date(date_cell_)), grade(grade_index(grade_cell_)), naiyou(naiyou_),
      points(parse_points(points_cell_).value_or(-1))
{
    // Needs the parsed values above, since each text is compared with what its value formats to.
    date_read = kept_unless(date_cell_, date, short_date(date));
    grade_read = kept_unless(grade_cell_, grade, grade_text(grade));
    points_read = kept_unless(points_cell_, points, points_text_of(points));
}

QString score_row::date_cell() const { return as_read_or(date_read, date, short_date(date)); }
QString score_row::grade_cell() const { return as_read_or(grade_read, grade, ::grade_text(grade)); }
QString score_row::points_cell() const { return as_read_or(points_read, points, points_text_of(points)); }

QString score_row::cell(int column) const
{
    switch (column) {
    case 0: return name;
    case 1: return date_cell();
    case 2: return grade_cell();
    case 3: return naiyou;
    case 4: return points_cell();
    default: return QString();
    }
}

std::array<QString, 5> score_row::cells() const
{
    return {name, date_cell(), grade_cell(), naiyou, points_cell()};
}

bool operator==(const score_row& a, const score_row& b)
{
    // Compares texts because values are not enough: two different unreadable points texts are both
    // -1.
    for (int c = 0; c < int(score_row::columns); ++c)
        if (a.cell(c) != b.cell(c)) return false;
    return true;
}

score_load score_store::read(const QString& path)
{
    record_reader in;
    const score_load out = read_score_records(in, in.open(path));
    // A missing file comes back undamaged, so the guard hears of damage only where something was
    // there.
    guard.read(path, !out.damaged);
    return out;
}

score_load read_score_records(record_reader& in, file_error opened)
{
    score_load out;
    out.error = opened;
    if (out.error == file_error::not_found) {
        out.error = file_error::none;
        return out;
    }
    // an undecodable byte still leaves text to read; the rest of the damage shows below
    const bool bad_bytes = out.error == file_error::bad_encoding;
    // Nothing could be read, yet the file exists or may exist: it counts as damaged, with no rows
    // and the opening error kept.
    if (out.error != file_error::none && !bad_bytes) {
        out.damaged = true;
        return out;
    }
    int16_t count = 0;
    out.error = in.read(count);
    // A count of 120 reads at most 103 rows and -1 reads none; both leave the load damaged.
    bool whole = out.error == file_error::none && count >= 0 && count <= max_result_rows;
    // a count beyond the table still shows the rows it has room for
    const int16_t rows = out.error == file_error::none ? std::clamp<int16_t>(count, 0, max_result_rows) : 0;
    for (int16_t k = 0; k < rows; ++k) {
        // Collected before the row is made, so a result cut off halfway is dropped while the
        // complete ones before it stay.
        std::array<QString, score_row::columns> texts;
        file_error e = file_error::none;
        for (QString& field : texts)
            if ((e = in.read(field)) != file_error::none) break;
        if (e != file_error::none) {
            out.error = e;
            whole = false;
            break;
        }
        out.rows.emplace_back(texts[0], texts[1], texts[2], texts[3], texts[4]);
    }
    // anything after the last result is more than the count owns
    if (whole) whole = in.only_blanks_follow();
    // Reading the count overwrote the opening error, so it is put back here, even when every field
    // could be read.
    if (bad_bytes) {
        whole = false;
        out.error = file_error::bad_encoding;
    }
    if (!whole) {
        out.damaged = true;
        // A bad count or leftover text gives no reader error of its own; with this, a damaged load
        // always carries one.
        if (out.error == file_error::none) out.error = file_error::overflow;
    }
    return out;
}

record_writer score_records(const std::vector<score_row>& rows)
{
    record_writer w;
    // Must match the rows that follow: the reader takes exactly this many, and anything left over
    // marks the file damaged.
    w.record({int16_t(rows.size())});
    for (const score_row& row : rows)
        for (int c = 0; c < int(score_row::columns); ++c)
            // a double quote would end the field early when read back
            w.record({row.cell(c).replace(u'"', u'＂')});
    return w;
}

file_error score_store::save(const QString& path, const std::vector<score_row>& rows)
{
    return guard.replace(path, score_records(rows));
}

file_error score_store::erase(const QString& path)
{
    record_writer w;
    // The same line an empty list of rows gives, so the file stays in place and holds no results.
    w.record({int16_t(0)});
    return guard.replace(path, w);
}
