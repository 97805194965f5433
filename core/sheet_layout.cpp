/*
 * Cuts each problem of a loaded set into the pieces a sheet shows and works out, in millimetres,
 * where every part of its row goes. read_sheet_set loads the set and passes each problem through
 * split_problem. The row layouts start from row_band, which slices the body that page_header
 * leaves, and size text and squares by character counts. place_stroke_numbers works apart from the
 * rows: it searches one square for free places. The layout functions keep nothing between calls,
 * so rows can be laid out in any order.
 */
#include "sheet_layout.h"

#include "characters.h"
#include "mkanji2.h"
#include "problem_set.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <optional>

// Counts after converting to UCS-4, because QString::size counts UTF-16 units: a kanji outside the
// basic plane is two units but needs one square.
int char_count(const QString& text)
{
    return int(text.toUcs4().size());
}

sheet_problem split_problem(int number, const QString& mondai, const QString& kanji, int iti, int mojisu)
{
    sheet_problem p;
    p.number = number;
    p.sentence = mondai;
    p.answer = kanji;
    const QList<uint> s = mondai.toUcs4();
    const qsizetype n = s.size();
    // the drills' own condition: the kana part lies whole inside the sentence
    // (in 64 bits: any two numbers of a hand-edited file add up)
    const qint64 from = qint64(iti) - 1, count = mojisu;
    // With iti 3 and mojisu 2 in a sentence of 6, from is 2 and 2 + 2 <= 6 fits; iti 0 gives from
    // -1 and does not. A length of 0 can fit, with an empty target.
    p.fits = from >= 0 && count >= 0 && from + count <= n;
    if (!p.fits) {
        p.before = mondai;
        return p;
    }
    p.before = characters_from(s, 0, from);
    p.target = characters_from(s, from, count);
    p.after = characters_from(s, from + count, n);
    return p;
}

file_error read_sheet_set(const QString& path, sheet_set& out)
{
    mkanji2 st;
    if (const file_error e = load_for_editor(st, path); e != file_error::none) return e;
    // mondai_su is the index of the last problem, not a count: 0 is one problem, a negative value
    // none, hence the <= in the loop. Until this check has passed, out keeps what it held.
    if (st.mondai_su < 0) return file_error::past_end;
    out.name = set_name(path);
    out.problems.clear();
    for (int i = 0; i <= st.mondai_su; ++i)
        out.problems.push_back(split_problem(i + 1, st.problems[i].mondai, st.problems[i].kotae, st.problems[i].iti, st.problems[i].mojisu));
    return file_error::none;
}

namespace sheet {

bool box::inside(const box& o) const
{
    // The tolerance absorbs floating-point rounding, so a box computed to end exactly on the outer
    // edge still counts as inside.
    constexpr double e = 1e-9;
    return x >= o.x - e && y >= o.y - e && right() <= o.right() + e && bottom() <= o.bottom() + e;
}

bool box::overlaps(const box& o) const
{
    // Here the tolerance shrinks the test, so neighbours that merely share an edge do not overlap.
    constexpr double e = 1e-9;
    return x < o.right() - e && o.x < right() - e && y < o.bottom() - e && o.y < bottom() - e;
}

box page_area()
{
    return {margin, margin, page_width - 2 * margin, page_height - 2 * margin};
}

header page_header()
{
    const box a = page_area();
    header h;
    h.title = {a.x, a.y, a.w, 14};
    h.name_line = {a.x + a.w / 2, a.y + 16, a.w / 2, 10};
    // The name line ends at 40 mm, so the body runs from 46 to 283 mm, 237 mm high.
    const double top = h.name_line.bottom() + 6;
    h.body = {a.x, top, a.w, a.bottom() - top};
    return h;
}

box row_band(int index, int rows)
{
    const box b = page_header().body;
    // Ten rows get 23.7 mm each, so index 2 starts at 46 + 47.4 = 93.4 mm. The max avoids dividing
    // by a row count of 0.
    const double h = b.h / std::max(rows, 1);
    return {b.x, b.y + h * index, b.w, h};
}

double fit_char_mm(int chars, double width, double largest)
{
    if (chars <= 0) return largest;
    // For 104 mm and a largest of 10, ten characters stay at 10 mm and thirteen shrink to 8 mm.
    return std::min(largest, width / chars);
}

std::vector<box> square_run(int count, double left, double top, double size, double room)
{
    std::vector<box> out;
    if (count <= 0) return out;
    const double s = std::min(size, room / count);
    for (int k = 0; k < count; ++k) out.push_back({left + s * k, top, s, s});
    return out;
}

namespace {
constexpr double number_width = 10;
constexpr double text_left = margin + number_width + 2;

box number_box(const box& row) { return {row.x, row.y, number_width, row.h}; }
}

reading_row reading_row_layout(int index, const sheet_problem& p)
{
    const box row = row_band(index);
    reading_row r;
    r.number = number_box(row);
    r.sentence = {text_left, row.y, 104, row.h};
    // Measured on the text with the kanji put in, which can be shorter than the stored kana
    // sentence.
    r.char_mm = fit_char_mm(char_count(p.shown()), r.sentence.w, 10);
    const double left = r.sentence.right() + 4;
    r.reading_box = {left, row.y + 3, row.right() - left, row.h - 6};
    return r;
}

writing_row writing_row_layout(int index, const sheet_problem& p)
{
    const box row = row_band(index);
    writing_row r;
    r.number = number_box(row);
    r.sentence = {text_left, row.y, 104, row.h};
    r.char_mm = fit_char_mm(char_count(p.sentence), r.sentence.w, 10);
    const double left = r.sentence.right() + 4;
    const double size = std::min(18.0, row.h - 4);
    // An empty answer still gets one square. There are 62 mm of room, so three squares keep 18 mm
    // and four shrink to 15.5 mm; the top edge is centred for the unshrunk size.
    r.squares = square_run(std::max(1, char_count(p.answer)), left, row.y + (row.h - size) / 2, size,
                           row.right() - left);
    return r;
}

tracing_row tracing_row_layout(int index, const sheet_problem& p)
{
    const box row = row_band(index);
    tracing_row r;
    r.number = number_box(row);
    r.reading_mm = 4.5;
    r.reading = {text_left, row.y + 0.5, row.right() - text_left, 5};
    const int n = std::max(1, char_count(p.answer));
    constexpr double gap = 3, largest = 17;
    const double top = r.reading.bottom() + 0.5;
    // This is 170 mm. One kanji gives int(173 / 20) = 8 groups, cut to 6; two give 4; four give 2,
    // raised to 3, which then fit only because the size below shrinks.
    const double room = row.right() - text_left;
    // as many groups of the answer as the row holds, half of them to trace
    const int groups = std::clamp(int((room + gap) / (n * largest + gap)), min_tracing_groups, max_tracing_groups);
    // An odd count gives the extra group to the models: 3 groups are 2 to trace and 1 blank.
    const int models = (groups + 1) / 2;
    // The smallest of three limits: the largest square, the height left under the reading, and the
    // width shared out after the gaps. Four kanji in 3 groups get (170 - 6) / 12, about 13.7 mm.
    const double size = std::min({largest, row.bottom() - top - 0.5, (room - gap * (groups - 1)) / (groups * n)});
    double left = text_left;
    for (int g = 0; g < groups; ++g) {
        for (const box& b : square_run(n, left, top, size, size * n)) (g < models ? r.model : r.blank).push_back(b);
        left += size * n + gap;
    }
    return r;
}

namespace {

// Where one label goes, or nothing: rings round its start, nearest first.
std::optional<box> free_place(const box& square, QPointF start, QSizeF size, const std::vector<box>& taken,
                              double gap)
{
    // Rings lie a quarter of the label's shorter side apart; the floor of 0.05 mm keeps the loop
    // advancing when that side is 0.
    const double step = std::max(0.05, std::min(size.width(), size.height()) / 4);
    const double reach = std::hypot(square.w, square.h);
    constexpr int directions = 16;
    for (double r = 0; r <= reach; r += step) {
        // At radius 0 all directions are the same point, so one try is enough.
        const int turns = r == 0 ? 1 : directions;
        for (int d = 0; d < turns; ++d) {
            // from straight above the start round to the right: a number sits
            // before its stroke rather than on the next one
            constexpr double pi = 3.14159265358979323846;
            // y grows downwards, so -pi / 2 points up; d = 4 then points right.
            const double a = -pi / 2 + 2 * pi * d / directions;
            // Clamping the centre by half the label keeps the whole label in the square even where
            // the ring runs outside it.
            const double cx = std::clamp(start.x() + r * std::cos(a), square.x + size.width() / 2,
                                         square.right() - size.width() / 2);
            const double cy = std::clamp(start.y() + r * std::sin(a), square.y + size.height() / 2,
                                         square.bottom() - size.height() / 2);
            const box b{cx - size.width() / 2, cy - size.height() / 2, size.width(), size.height()};
            const box clear{b.x - gap, b.y - gap, b.w + 2 * gap, b.h + 2 * gap};
            if (std::none_of(taken.begin(), taken.end(), [&](const box& t) { return clear.overlaps(t); })) return b;
        }
    }
    return std::nullopt;
}

}  // namespace

stroke_labels place_stroke_numbers(const box& square, const std::vector<QPointF>& starts,
                                   const std::vector<QSizeF>& sizes, double gap)
{
    stroke_labels out;
    // Tries 1, 0.9, 0.81 and so on down to about 0.21. Each scale starts again with no labels, so
    // all labels share one size.
    for (double scale = 1; scale > 0.2; scale *= 0.9) {
        out.at.clear();
        out.scale = scale;
        bool all = true;
        for (size_t k = 0; k < starts.size() && all; ++k) {
            // sizes needs an entry for each start, as at() throws otherwise. Labels are placed in
            // stroke order and the first failure ends the try, so entry k of the result belongs to
            // stroke k even when the list is short.
            const QSizeF size = sizes.at(k) * scale;
            const QPointF start(square.x + starts[k].x() * square.w, square.y + starts[k].y() * square.h);
            const auto b = free_place(square, start, size, out.at, gap);
            if (b)
                out.at.push_back(*b);
            else
                all = false;
        }
        if (all) return out;
    }
    return out;  // a square too small for its numbers at any size: as many as fit
}

answer_row answer_row_layout(int index, const sheet_problem& p)
{
    const box row = row_band(index);
    answer_row r;
    r.number = number_box(row);
    r.shown = {text_left, row.y, 110, row.h};
    r.char_mm = fit_char_mm(char_count(p.shown()), r.shown.w, 8);
    const double left = r.shown.right() + 4;
    r.reading = {left, row.y, row.right() - left, row.h};
    // The 1 counts the blank between reading and kanji: four kana and two kanji make 7 characters,
    // 8 mm each in 56 mm, capped at 7.
    r.key_mm = fit_char_mm(char_count(p.reading()) + 1 + char_count(p.answer), r.reading.w, 7);
    return r;
}

review_row review_row_layout(int index, const sheet_problem& p)
{
    const writing_row w = writing_row_layout(index, p);
    review_row r{w.number, w.sentence, w.char_mm, {}, {}};
    const box row = row_band(index);
    constexpr double tally_width = 14;
    r.tally = {row.right() - tally_width, row.y, tally_width, row.h};
    const double left = r.sentence.right() + 4;
    // Starts from the writing row's square size, then fits it to the narrower room before the
    // tally: 46 mm, so three kanji shrink from 18 to about 15.3 mm.
    const double size = w.squares.empty() ? 18.0 : w.squares.front().h;
    r.squares = square_run(std::max(1, char_count(p.answer)), left, row.y + (row.h - size) / 2, size,
                           r.tally.x - 2 - left);
    return r;
}

}  // namespace sheet
