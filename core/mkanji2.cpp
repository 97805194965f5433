#include "mkanji2.h"

problem slot_problem(const mkanji2& st, int i)
{
    return st.problems[i];
}

void set_slot(mkanji2& st, int i, const problem& p)
{
    st.problems[i] = p;
}

// Only the fields the editor and the problem-set file handle: a slot's kanji
// and display sentence are the reading drill's, and stay where they are.
namespace {
void copy_set_fields(problem& to, const problem& from)
{
    to.mondai = from.mondai;
    to.kotae = from.kotae;
    to.iti = from.iti;
    to.mojisu = from.mojisu;
}
}

problem_slots snapshot_slots(const mkanji2& st)
{
    return {st.mondai_su, st.problems};
}

void restore_slots(mkanji2& st, const problem_slots& saved)
{
    st.mondai_su = saved.mondai_su;
    for (size_t i = 0; i < st.problems.size(); ++i) copy_set_fields(st.problems[i], saved.problems[i]);
}

void clear_slot(mkanji2& st, int i)
{
    copy_set_fields(st.problems[i], problem{});
}

void clear_slots(mkanji2& st)
{
    for (int i = 0; i < 10; ++i) clear_slot(st, i);
}

void clear_sentences(mkanji2& st)
{
    for (problem& p : st.problems) {
        p.mondai.clear();
        p.kotae.clear();
    }
}

void shift_slots_up(mkanji2& st, int from, int last)
{
    for (int i = from; i <= last && i < 10; ++i) {
        if (i + 1 < 10)
            copy_set_fields(st.problems[i], st.problems[i + 1]);
        else
            clear_slot(st, i);
    }
}
