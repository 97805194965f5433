#pragma once
// What every drill does the same way, whichever form shows it: which problems
// are asked and in what order, the first mark of each question, the redo of
// the question before, the score and its column, and what the score screen
// takes from the drill.
#include "mkanji2.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

using question_order = std::array<int16_t, 10>;

// Questions in the drill the shared state holds: a set's ten, or a plan's n.
int16_t asked_count(const mkanji2& st);

// Points of `right` answers out of `asked` questions: 10 each of a set's ten;
// a plan of n scales to 100, round(100 x right / n), halves up. 0..100.
int16_t drill_points(int right, int asked = 10);
// The points of the drill the shared state holds: seikai_su of asked_count.
int16_t drill_points(const mkanji2& st);

class drill_model {
public:
    // A new drill over the shared state: seikai_su 0, last_drill emptied. A set
    // is asked in the order `draw` gives; a plan in its own order, drawing nothing.
    void start(mkanji2& st, const std::function<question_order()>& draw);

    int16_t count() const { return asked; }
    // the question on screen, from 0, and the slot it asks (p)
    int16_t bangou() const { return at; }
    int16_t slot() const { return jun[static_cast<size_t>(at)]; }
    const question_order& order() const { return jun; }
    bool last_question() const { return at + 1 >= asked; }

    // Marks the question on screen. Its first mark is its outcome; a right mark
    // outside a redo adds one to seikai_su. A redo marks nothing.
    void mark(bool right);
    // On to the next question (a redo returns to the question it left); false
    // when there is none: the drill is over.
    bool advance();

    // Only the question before the current one, one redo at a time.
    bool may_redo() const { return at >= 1 && !redo; }
    void begin_redo();
    bool redoing() const { return redo; }

    // The score so far and how many of the column's ten steps it fills.
    int16_t points() const;
    int16_t column_steps() const;
    // The pupil's score as the drill's label shows it, e.g. "30点".
    QString points_label() const;

    // Hands the outcomes to the score screen: st.last_drill in the order asked,
    // a question never marked counting as not right.
    void finish();

private:
    mkanji2* st = nullptr;
    question_order jun{};
    int16_t asked = 10;
    int16_t at = 0;
    bool redo = false;
    // per question asked: 0 not marked, 1 right, -1 wrong
    std::array<int8_t, 10> first_marks{};
};
