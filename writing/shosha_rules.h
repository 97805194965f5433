#pragma once
// The writing drill's rules that need no window: question order, the target
// part of a sentence, the answer font sizes and the label texts.
#include "platform/platform.h"

#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

namespace shosha {

// The screen's factor: client width / 1016, unless the client area is less
// high than the layout needs: then height / layout_height, so that the row of
// buttons at the bottom stays on the screen (a 16:9 display would hide it),
// with the ring round ○ and a margin below it.
constexpr float layout_height = 650.0f + 20.0f;
float scale_factor(const QSize& client);

// Question order: jun[k] is the problem asked as question k + 1.
std::array<int16_t, 10> ransu(chance& rnd);

// The characters of the sentence that the highlight shows; counted in Unicode
// characters from position iti (1-based). Past the end: those that exist.
QString kana_part(const QString& sentence, int iti, int mojisu);

// True when the highlight shows at all: a problem without a target (0), or
// with a negative position or length, shows its sentence plain.
bool has_target(int iti, int mojisu);

// Left edge of the highlight: 1.32 pixels per point for each character before
// the target, rounded to the nearest pixel (half to even).
int kana_left(int sentence_left, double font_points, int iti);

int character_count(const QString& text);

struct answer_fonts {
    double label_points;  // lblkotae
    double pad_points;    // the practice text on the pad
};
answer_fonts answer_font_sizes(const QString& kotae, float bairitu);

QString question_label(int bangou);  // bangou counted from 0
QString score_label(int seikai_su);

}  // namespace shosha

// Pen width in design units for futosa 0..4 (the line width chooser's five); 0 for any other value.
int futosa_design_width(int futosa);
