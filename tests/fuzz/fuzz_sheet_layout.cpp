// A problem set of any content laid out on the printed sheets: every part of
// every row stays inside its row and on the page, the squares never overlap,
// and the pieces of a sentence put together give the sentence.
#include "core/problem_set.h"
#include "core/sheet_layout.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace sheet;

namespace {

// A NaN size would pass the sign test, since NaN < 0 is false, so finiteness is checked
// separately.
void check_box(const box& b, const box& within)
{
    if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.w) || !std::isfinite(b.h)) __builtin_trap();
    if (b.w < 0 || b.h < 0) __builtin_trap();
    if (!b.inside(within)) __builtin_trap();
}

void apart(const std::vector<box>& squares)
{
    // Each square is compared with at most the 63 after it, which keeps the work proportional to
    // the count when an answer is very long.
    for (size_t k = 0; k < squares.size(); ++k)
        for (size_t m = k + 1; m < squares.size() && m < k + 64; ++m)
            if (squares[k].overlaps(squares[m])) __builtin_trap();
}

void lay_out(const sheet_problem& p, int index)
{
    // A target that fits splits the sentence in three; otherwise the whole sentence stays in
    // before and target is empty.
    if (p.fits ? p.before + p.target + p.after != p.sentence : (p.before != p.sentence || !p.target.isEmpty()))
        __builtin_trap();
    // The band is held to the page first, so the parts below need checking only against the band.
    const box band = row_band(index);
    check_box(band, page_area());
    const reading_row r = reading_row_layout(index, p);
    for (const box& b : {r.number, r.sentence, r.reading_box}) check_box(b, band);
    // Written as a negated > so that NaN traps too; 1e-6 absorbs rounding.
    if (!(r.char_mm > 0) || r.char_mm * char_count(p.shown()) > r.sentence.w + 1e-6) __builtin_trap();
    const writing_row w = writing_row_layout(index, p);
    for (const box& b : {w.number, w.sentence}) check_box(b, band);
    // An empty answer still gets one square.
    if (int(w.squares.size()) != std::max(1, char_count(p.answer))) __builtin_trap();
    for (const box& b : w.squares) {
        check_box(b, band);
        if (b.overlaps(w.sentence)) __builtin_trap();
    }
    apart(w.squares);
    const tracing_row t = tracing_row_layout(index, p);
    // Model and blank squares go into one list so that apart also compares the two groups with
    // each other.
    std::vector<box> squares = t.model;
    squares.insert(squares.end(), t.blank.begin(), t.blank.end());
    check_box(t.reading, band);
    for (const box& b : squares) {
        check_box(b, band);
        if (b.overlaps(t.reading)) __builtin_trap();
    }
    apart(squares);
    const answer_row a = answer_row_layout(index, p);
    for (const box& b : {a.number, a.shown, a.reading}) check_box(b, band);
    if (a.shown.overlaps(a.reading)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    mkanji2 st;
    record_reader in;
    in.open_bytes(bytes);
    // mondai_su is the last index, not a count: 2 lays out problems 1 to 3 in rows 0 to 2.
    if (read_problem_set(st, in, true) == file_error::none)
        for (int i = 0; i <= st.mondai_su && i < 10; ++i)
            lay_out(split_problem(i + 1, st.problems[i].mondai, st.problems[i].kotae, st.problems[i].iti, st.problems[i].mojisu), i);
    // any position and length, as a hand-edited file might hold
    if (size >= 8) {
        // The first eight bytes become iti and mojisu, possibly negative or huge; memcpy is used
        // because data may be unaligned.
        int iti = 0, mojisu = 0;
        std::memcpy(&iti, data, 4);
        std::memcpy(&mojisu, data + 4, 4);
        const QString text = QString::fromUtf8(bytes.mid(8));
        qsizetype half = text.size() / 2;
        // For a single surrogate pair half is 1, inside the pair; it becomes 2 and the answer is
        // empty.
        if (half > 0 && text[half - 1].isHighSurrogate()) ++half;  // never half a character
        lay_out(split_problem(1, text.left(half), text.mid(half), iti, mojisu), int(size % rows_per_page));
    }
    return 0;
}
