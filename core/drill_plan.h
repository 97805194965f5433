#pragma once
// A drill over problems the program chose (the missed ones again, a review)
// instead of a set file's ten.
#include "drill_kind.h"
#include "problem.h"

#include <vector>

struct planned_problem {
    QString set_file;
    problem p;
};

// One to ten problems, asked in this order. Each problem is as a set loads for
// its kind: the kanji in `kanji` for reading, in `kotae` for writing (see
// make_problem).
struct drill_plan {
    drill_kind kind = drill_kind::reading;
    QString naiyou;
    std::vector<planned_problem> problems;
};

// The most a plan asks: the slots there are.
constexpr int max_planned_problems = 10;

// Puts the plan into the shared state: its problems into slots 0..n-1 (the
// rest emptied), the drill's kind, and its naiyou for the score row. After it
// navigator::open_drill(plan.kind) asks exactly those, in order, and ends after
// the last. An empty plan changes nothing; beyond ten, the first ten are taken.
void load_plan(mkanji2& st, const drill_plan& plan);

// A problem from a sentence and its kanji, with the kanji where a drill of
// this kind looks for them.
problem make_problem(drill_kind kind, const QString& mondai, const QString& kanji, int16_t iti, int16_t mojisu);
// The kanji of a problem as a drill of this kind holds them.
QString kanji_of(const problem& p, drill_kind kind);

// The problems of a finished drill answered wrong (or not marked), in the order
// asked, as a plan of the same kind. Its naiyou is the drill's prefix, the set's
// name and redo_mark (not twice, for a redo of a redo). Empty when all were right.
drill_plan missed_again(const mkanji2& st);
// What tells a drill of the missed problems apart in the grade table.
inline const QString redo_mark = QStringLiteral("（やりなおし）");
