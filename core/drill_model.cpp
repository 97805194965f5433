/*
 * Runs one drill over the shared state: start fixes the order, mark and advance carry it through
 * the questions, and finish writes the outcomes to last_drill. start comes first, as it keeps a
 * pointer to the caller's state, which must outlive its use here.
 */
#include "drill_model.h"

#include "score_file.h"

#include <algorithm>

int16_t asked_count(const mkanji2& st)
{
    if (st.plan_files.empty()) return 10;
    return static_cast<int16_t>(std::min<size_t>(st.plan_files.size(), 10));
}

int16_t drill_points(int right, int asked)
{
    if (asked <= 0) return 0;
    const int r = std::clamp(right, 0, asked);
    // Rounds half up in integers: 2 of 3 gives (400 + 3) / 6 = 67.
    return static_cast<int16_t>((200 * r + asked) / (2 * asked));
}

int16_t drill_points(const mkanji2& st)
{
    return drill_points(st.seikai_su, asked_count(st));
}

void drill_model::start(mkanji2& state, const std::function<question_order()>& draw)
{
    st = &state;
    asked = asked_count(state);
    if (state.plan_files.empty())
        jun = draw();
    else
        for (int16_t i = 0; i < 10; ++i) jun[static_cast<size_t>(i)] = i < asked ? i : 0;
    at = 0;
    redo = false;
    first_marks.fill(0);
    state.seikai_su = 0;
    state.last_drill.clear();
}

void drill_model::mark(bool right)
{
    if (redo || !st) return;
    int8_t& first = first_marks[static_cast<size_t>(at)];
    if (first == 0) first = right ? 1 : -1;
    if (right) ++st->seikai_su;
}

bool drill_model::advance()
{
    redo = false;
    ++at;
    return at < asked;
}

void drill_model::begin_redo()
{
    if (!may_redo()) return;
    redo = true;
    // advance undoes this step: from question 3 the redo shows 2, and the next advance returns to
    // 3.
    --at;
}

int16_t drill_model::points() const
{
    return st ? drill_points(*st) : 0;
}

int16_t drill_model::column_steps() const
{
    return static_cast<int16_t>((points() + 5) / 10);
}

QString drill_model::points_label() const
{
    return st ? points_text(*st) : points_text(int16_t(0));
}

void drill_model::finish()
{
    if (!st) return;
    st->last_drill.clear();
    for (int16_t k = 0; k < asked; ++k) {
        const int16_t q = jun[static_cast<size_t>(k)];
        const QString& file =
            st->plan_files.empty() ? st->set_file : st->plan_files[static_cast<size_t>(q)];
        // Marks are kept by place in the order (k), problems by slot (q).
        st->last_drill.push_back({file, slot_problem(*st, q), first_marks[static_cast<size_t>(k)] == 1});
    }
}
