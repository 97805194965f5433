#pragma once
// Score files: minnade.dat for everybody, "k4" + name + ".dat" for a learner.
// A count line, then five quoted texts per result, oldest first.
#include "guarded_replace.h"
#include "mkanji2.h"
#include "record_file.h"

#include <QDate>
#include <array>
#include <optional>
#include <vector>

inline const QString shared_score_file_name = QStringLiteral("minnade.dat");

// The record keeps this many results; one more can be shown but not saved.
constexpr int16_t max_saved_results = 100;
// Result rows the table has room for (rows 1..103 under the header).
constexpr int16_t max_result_rows = 103;

// What a score row holds where it is read from a file edited by hand: the text
// as read, given back as long as the value it was read as is unchanged.
template <typename T>
struct text_as_read {
    T value;
    QString text;
};

// One result: name, date, school grade, content and points as values; the
// texts of grid columns 1 to 5 and of the file are made from them. A text
// that its value does not give back (a file edited by hand: "８０点", a grade
// of no button) is kept as read, so that the file is written back unchanged.
class score_row {
public:
    QString name;
    QDate date;       // invalid: the date text read is no date
    int grade = 0;    // 0..5 for "１年".."６年"; -1: a text no grade button carries
    QString naiyou;
    int points = 0;   // 0..100; -1: the text read is no points

    score_row() = default;
    score_row(QString name_, QDate date_, int grade_, QString naiyou_, int points_);
    // from the five texts of a file, in column order
    score_row(const QString& name_, const QString& date_cell_, const QString& grade_cell_,
              const QString& naiyou_, const QString& points_cell_);

    QString date_cell() const;
    QString grade_cell() const;
    QString points_cell() const;
    // the text of grid column column + 1 (0 name ... 4 points), as the file holds it
    QString cell(int column) const;
    std::array<QString, 5> cells() const;
    QString operator[](size_t column) const { return cell(int(column)); }
    static constexpr size_t columns = 5;

    // the same texts: what the grid shows and the file holds
    friend bool operator==(const score_row& a, const score_row& b);
    friend bool operator!=(const score_row& a, const score_row& b) { return !(a == b); }

private:
    std::optional<text_as_read<QDate>> date_read;
    std::optional<text_as_read<int>> grade_read, points_read;
};

QString learner_score_file_name(const QString& learner);
// Whether "k4" + name + ".dat" is a file of the program folder itself: no folder
// separator, no control character (a NUL among them), not too long for a file
// name. A name from a hand-edited list may fail this; no file is made, read or
// deleted for it.
bool learner_file_name_safe(const QString& learner);
// The current score file by kojin and namae, in the program folder; empty when
// the learner's name is not safe for a file name.
QString current_score_file(const mkanji2& st, const QString& program_folder);

// The grade texts of the six grade buttons, "１年" to "６年".
QString grade_text(int index);
// The button a grade text is the caption of; -1 for none.
int grade_index(const QString& text);

// "80点" from eight correct answers.
QString points_text(int16_t seikai_su);
// The points of the drill the shared state holds (drill_points), as a score row has them.
QString points_text(const mkanji2& st);
// "80点" from 80; nothing for no points (-1).
QString points_text_of(int points);
// "80点" gives 80; anything else (a file edited by hand) gives nothing.
std::optional<int> parse_points(const QString& text);

// The date column: the short date form, cut to its first eight characters.
QString short_date(const QDate& day);
// The date column, yy/MM/dd, as a day of this century; invalid when it is not one.
QDate parse_short_date(const QString& text);

struct score_load {
    std::vector<score_row> rows;
    // missing file: no rows, no error to speak of
    file_error error = file_error::none;
    // read, but not whole: a copy is kept before the file is replaced
    bool damaged = false;
};

// The reading of a score file over a reader already opened (or that failed to
// open with `opened`); score_store::read is this over the file at a path.
score_load read_score_records(record_reader& in, file_error opened = file_error::none);
// The lines score_store::save writes for these rows.
record_writer score_records(const std::vector<score_row>& rows);

// Reads and writes score files; remembers which file it found damaged so
// that the first replace of that file keeps a copy of it first.
class score_store {
public:
    score_load read(const QString& path);
    // count, then each row's five texts; count above 100 is the caller's to refuse
    file_error save(const QString& path, const std::vector<score_row>& rows);
    // the single record line 0
    file_error erase(const QString& path);
    // where the damaged file was copied to, once it was
    QString kept_copy() const { return guard.kept_copy(); }

private:
    replace_guard guard;
};
