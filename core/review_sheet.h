#pragma once
// The review sheet of one record (who: the learner, or みんなで): the
// review_sheet_kanji kanji missed most, most missed first, each in the sentence
// it was last missed in, laid out as the printed sheets are (sheet_layout.h).
#include "answer_record.h"
#include "sheet_layout.h"

constexpr int review_sheet_kanji = 10;

// No problem in it when nothing was missed.
sheet_set review_sheet_set(const QString& who, const std::vector<answer_row>& rows);
