#include "mkanji2.h"

problem slot_problem(const mkanji2& st, int i)
{
    return {st.mondai[i], st.kotae[i], st.kanji[i], st.hyoji[i], st.iti[i], st.mojisu[i]};
}

void set_slot(mkanji2& st, int i, const problem& p)
{
    st.mondai[i] = p.mondai;
    st.kotae[i] = p.kotae;
    st.kanji[i] = p.kanji;
    st.hyoji[i] = p.hyoji;
    st.iti[i] = p.iti;
    st.mojisu[i] = p.mojisu;
}

problem_slots snapshot_slots(const mkanji2& st)
{
    return {st.mondai_su, st.mondai, st.kotae, st.iti, st.mojisu};
}

void restore_slots(mkanji2& st, const problem_slots& saved)
{
    st.mondai_su = saved.mondai_su;
    st.mondai = saved.mondai;
    st.kotae = saved.kotae;
    st.iti = saved.iti;
    st.mojisu = saved.mojisu;
}

void clear_slot(mkanji2& st, int i)
{
    st.mondai[i].clear();
    st.kotae[i].clear();
    st.iti[i] = 0;
    st.mojisu[i] = 0;
}

void clear_slots(mkanji2& st)
{
    for (int i = 0; i < 10; ++i) clear_slot(st, i);
}

void clear_sentences(mkanji2& st)
{
    for (int i = 0; i < 10; ++i) {
        st.mondai[i].clear();
        st.kotae[i].clear();
    }
}

void shift_slots_up(mkanji2& st, int from, int last)
{
    for (int i = from; i <= last && i < 10; ++i) {
        if (i + 1 < 10) {
            st.mondai[i] = st.mondai[i + 1];
            st.kotae[i] = st.kotae[i + 1];
            st.iti[i] = st.iti[i + 1];
            st.mojisu[i] = st.mojisu[i + 1];
        } else {
            clear_slot(st, i);
        }
    }
}
