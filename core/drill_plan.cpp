/*
 * Moves problems between plans and the shared state: load_plan fills the ten slots for a drill,
 * and missed_again makes a new plan from the wrong outcomes in last_drill. make_problem and
 * kanji_of must agree on which field holds the kanji for each kind.
 */
#include "drill_plan.h"

#include "problem_set.h"

#include <algorithm>

void load_plan(mkanji2& st, const drill_plan& plan)
{
    // An empty plan leaves the state untouched; n - 1 below needs n of at least 1.
    if (plan.problems.empty()) return;
    const size_t n = std::min<size_t>(plan.problems.size(), max_planned_problems);
    st.plan_files.clear();
    for (size_t i = 0; i < 10; ++i) {
        if (i < n) {
            set_slot(st, int(i), plan.problems[i].p);
            st.plan_files.push_back(plan.problems[i].set_file);
        } else {
            // Clears what an earlier drill left in the slot.
            set_slot(st, int(i), problem{});
        }
    }
    st.mondai_su = static_cast<int16_t>(n - 1);
    st.kakimode = plan.kind == drill_kind::writing;
    st.naiyou = plan.naiyou;
}

problem make_problem(drill_kind kind, const QString& mondai, const QString& kanji, int16_t iti, int16_t mojisu)
{
    problem p;
    p.mondai = mondai;
    (kind == drill_kind::writing ? p.kotae : p.kanji) = kanji;
    p.iti = iti;
    p.mojisu = mojisu;
    return p;
}

QString kanji_of(const problem& p, drill_kind kind)
{
    return kind == drill_kind::writing ? p.kotae : p.kanji;
}

drill_plan missed_again(const mkanji2& st)
{
    drill_plan plan;
    plan.kind = kind_of(st);
    for (const drill_outcome& o : st.last_drill)
        if (!o.right) plan.problems.push_back({o.set_file, o.p});
    if (plan.problems.empty()) return plan;
    const QString prefix = naiyou_prefix(plan.kind);
    QString name = st.naiyou.startsWith(prefix) ? st.naiyou.mid(prefix.size()) : st.naiyou;
    // Dropped before being added again, so repeated redos do not pile up marks.
    if (name.endsWith(redo_mark)) name.chop(redo_mark.size());
    plan.naiyou = prefix + name + redo_mark;
    return plan;
}
