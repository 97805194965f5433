#pragma once
// The printed sheets of a problem set, without any painter: what each row says
// and where on an A4 portrait page (in millimetres) every part of it goes.
#include "record_file.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <vector>

struct sheet_problem {
    int number = 0;   // 1-based, in slot order
    QString sentence; // as stored: the target word in kana
    QString answer;   // the kanji
    // the sentence in three pieces around the target; when the position and
    // length do not fit the sentence, everything is in `before`
    QString before, target, after;
    bool fits = false;
    int missed = 0;  // on a review sheet: how often the learner missed it

    // as the reading drill shows it: the kanji in place of the kana
    QString shown() const { return fits ? before + answer + after : sentence; }
    QString reading() const { return target; }
};

struct sheet_set {
    QString name;  // the file name less its last four characters
    std::vector<sheet_problem> problems;
};

// The pieces of one problem by the drills' rule: iti is 1-based, mojisu kana long.
sheet_problem split_problem(int number, const QString& mondai, const QString& kanji, int iti, int mojisu);

// A .ka4 or .kam at a full path. A set that holds no problem is refused too:
// there is nothing to print.
file_error read_sheet_set(const QString& path, sheet_set& out);

// Characters counted as the drills count them (code points).
int char_count(const QString& text);

namespace sheet {

constexpr double page_width = 210.0;
constexpr double page_height = 297.0;
constexpr double margin = 14.0;
constexpr int rows_per_page = 10;

struct box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool inside(const box& outer) const;
    bool overlaps(const box& other) const;
};

// the printable part of the page
box page_area();

struct header {
    box title;      // the set's name, then what sheet this is
    box name_line;  // なまえ and the line to write on
    box body;       // where the rows go
};
header page_header();

// Row `index` (0-based) of `rows` rows filling the body evenly.
box row_band(int index, int rows = rows_per_page);

// A character height (mm) at which `chars` full-width characters fill at most
// `width`, and never more than `largest`.
double fit_char_mm(int chars, double width, double largest);

// Squares of `size` mm side by side from `left`, at most `room` wide in all;
// they shrink when `count` of them would not fit.
std::vector<box> square_run(int count, double left, double top, double size, double room);

struct reading_row {
    box number;
    box sentence;
    double char_mm = 0;
    box reading_box;  // where the pupil writes the reading
};
reading_row reading_row_layout(int index, const sheet_problem& p);

struct writing_row {
    box number;
    box sentence;
    double char_mm = 0;
    std::vector<box> squares;  // one per kanji of the answer
};
writing_row writing_row_layout(int index, const sheet_problem& p);

// The tracing page: the answer's kanji in pale grey to trace over, then as
// many empty squares to write it alone; the row holds 3 to 6 such groups.
struct tracing_row {
    box number;
    box reading;  // the reading, small, over the squares
    double reading_mm = 0;
    std::vector<box> model;  // pale model kanji to trace
    std::vector<box> blank;
};
constexpr int min_tracing_groups = 3;
constexpr int max_tracing_groups = 6;
tracing_row tracing_row_layout(int index, const sheet_problem& p);

struct answer_row {
    box number;
    box shown;    // the sentence with its kanji
    box reading;  // the reading, a blank, the kanji
    double char_mm = 0;
    double key_mm = 0;  // of the reading and the kanji
};
answer_row answer_row_layout(int index, const sheet_problem& p);

// The review sheet's row: the writing row's sentence and squares, and at its
// end how often the kanji was missed.
struct review_row {
    box number;
    box sentence;
    double char_mm = 0;
    std::vector<box> squares;
    box tally;
};
review_row review_row_layout(int index, const sheet_problem& p);

// The stroke numbers of a model square: label k (of size sizes[k], mm) as near
// as it can be to where stroke k begins (starts: fractions of the square),
// inside the square and `gap` clear of every other label (wider than the room
// between two digits, or 1 and 2 read as 12). Where the square cannot hold
// them all so, every label is made smaller (`scale` < 1); the gap stays.
struct stroke_labels {
    std::vector<box> at;
    double scale = 1;
};
stroke_labels place_stroke_numbers(const box& square, const std::vector<QPointF>& starts,
                                   const std::vector<QSizeF>& sizes, double gap);

}  // namespace sheet
