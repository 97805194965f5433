#pragma once
// The teacher's view of the score records: one line per learner, the points
// of one learner over time, and both as CSV for a spreadsheet.
#include "answer_record.h"
#include "drill_kind.h"
#include "score_file.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>


// The row label of the shared record.
inline const QString shared_learner_label = QStringLiteral("みんなで");

struct learner_summary {
    QString name;       // the learner, or みんなで
    QString file;       // the score file's name in the program folder
    int drills = 0;     // results read
    QString last_date;  // of the newest result, as recorded
    std::optional<double> average;  // of the results whose points read
    std::optional<int> last_points;
    bool damaged = false;  // the file could not be read whole: what could be read is shown
    // the list holds bytes for the name that are not code page 932: its score
    // file cannot be named, so what it holds is not known (damaged too)
    bool name_unreadable = false;
};

learner_summary summarize(const QString& name, const QString& file, const score_load& record);

struct class_summary {
    std::vector<learner_summary> rows;  // みんなで first, then the list in its order
    bool list_damaged = false;
};

// Reads k4siyou.dat and every score file; writes nothing.
class_summary read_class(const QString& program_folder);
// The same in two steps: the lines (みんなで, then the list with the learners
// still pending, each with its score file, empty for a name that has none of
// ours) from k4siyou.dat alone, then every line's score file into it.
class_summary class_lines(const QString& program_folder);
void read_class_records(const QString& program_folder, class_summary& c);
// One score file of the program folder, read the same way.
score_load read_record_file(const QString& program_folder, const QString& file);

struct progress_point {
    int index = 0;  // 0-based, oldest first
    QString date_text;
    QDate date;
    int points = 0;
    drill_kind kind = drill_kind::unknown;
    double recent_average = 0;  // of this result and up to nine before it
};
// The results whose points read, oldest first.
std::vector<progress_point> progress_points(const std::vector<score_row>& rows);
constexpr int recent_results = 10;

// "72.5": one decimal, as the tables show it.
QString average_text(double average);

// CSV as a spreadsheet on a Japanese desktop opens it on a double click: UTF-8
// with a byte-order mark, CR LF, every field quoted, dates as 2026-12-21
// (a two-digit year is read three ways by spreadsheets).
QByteArray class_csv(const class_summary& c);
QByteArray record_csv(const std::vector<score_row>& rows);
// One field: quoted, quotes doubled; a text a spreadsheet would take for a
// formula is kept as text.
QByteArray csv_field(const QString& text);

// A recorded date (26/12/21) as the CSV writes it (2026-12-21); a text that is
// no date stays as it is.
QString csv_date(const QString& recorded);
// The CSV file a learner's record is offered as: the name, without the
// characters a file name cannot hold; きろく.csv for no name.
QString csv_file_name(const QString& who);

// The label of the whole class's kanji missed most.
inline const QString whole_class_label = QStringLiteral("クラスぜんたい");
// Whose kanji missed most: a learner, みんなで or the whole class.
struct missed_list {
    QString who;
    std::vector<missed_kanji> kanji;  // most missed first
};
// The kanji missed most as the second CSV file beside the first: one line per
// kanji and list, the lists in the order given.
QByteArray missed_csv(const std::vector<missed_list>& lists);
// The kanji missed most, from the answer records: the whole class first, then
// one list per line of the summary (empty for a name that has no file of ours).
// The class counts each learner once, however often the list names them. It
// needs only the lines (class_lines), not their score files.
std::vector<missed_list> read_class_missed(const QString& program_folder, const class_summary& c);
// That file's name beside the first: "クラスの成績.csv" gives "クラスの成績_にがてな漢字.csv".
QString missed_csv_path(const QString& first_csv);
// A missed share as the tables show it: "60%".
QString rate_text(double rate);

// Replaces the file whole through a temporary file beside it, or leaves it as it was.
bool write_whole_file(const QString& path, const QByteArray& bytes);
