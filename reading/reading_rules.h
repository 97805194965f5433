#pragma once
// The reading drill's rules without any widget: question order, the reading
// and display sentence of a problem, marking, captions and the kana board.
#include "platform/platform.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

using question_order = std::array<int16_t, 10>;

// Entries 1..9 form one cycle of draws n-1 wide; the last draw swaps entry 0
// with any entry, so k never comes k-th for k = 1..9.
question_order ransu(chance& rnd);

// Cuts the reading out of the sentence and puts the kanji in its place.
// Returns false when the position and length do not fit the sentence; the
// reading is then still cut as far as the sentence allows (unless the position
// is below 1 or the length negative) and hyoji is left alone.
bool derive_problem(const QString& mondai, const QString& kanji, int iti, int mojisu,
                    QString& kotae, QString& hyoji);

// Whole and exact: no trimming, no folding of kana or widths.
inline bool reading_matches(const QString& typed, const QString& kotae) { return typed == kotae; }

// The first character (code point) of a text, empty for an empty text.
QString first_character(const QString& text);
// The first n characters (code points), fewer when the text is shorter.
QString first_characters(const QString& text, int n);

// "だい１もん" for the first question (full-width digit), then "だい2もん" ...
QString question_caption(int bangou);

// Every character before the target counts 1.32 pixels per point.
double overlay_offset(double points, int iti);

// The 16-colour palette of the console.
QColor palette16(int number);

// The kana board: 18 columns by 5 rows, right to left in syllabary order.
constexpr int board_buttons = 90;
constexpr int board_columns = 18;
QString board_caption(int index);        // empty for a blank
int board_palette_number(int index);     // by column
bool board_small_kana(int index);        // ゃ っ ゅ ょ

// A run-time copy in a row or column: its place is the exact product, its
// whole pixel the fraction dropped; it is made long enough to reach the next
// copy so that neighbours touch.
struct cell_span {
    int pos;
    int len;
};
cell_span board_cell(int k, float pitch, float bairitu, int size);
