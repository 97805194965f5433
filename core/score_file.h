#pragma once
// Score files: minnade.dat for everybody, "k4" + name + ".dat" for a learner.
// A count line, then five quoted texts per result, oldest first.
#include "guarded_replace.h"
#include "mkanji2.h"
#include "record_file.h"

#include <QDate>
#include <array>
#include <vector>

inline const QString shared_score_file_name = QStringLiteral("minnade.dat");

// The record keeps this many results; one more can be shown but not saved.
constexpr int16_t max_saved_results = 100;
// Result rows the table has room for (rows 1..103 under the header).
constexpr int16_t max_result_rows = 103;

// name, date, school grade, content, points: grid columns 1 to 5
using score_row = std::array<QString, 5>;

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

// "80点" from four correct answers... the points of seikai_su correct answers.
QString points_text(int16_t seikai_su);
// The points of the drill the shared state holds (drill_points), as a score row has them.
QString points_text(const mkanji2& st);

// The date column: the short date form, cut to its first eight characters.
QString short_date(const QDate& day);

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
