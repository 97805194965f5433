// The answer record and its pending drills, of any content: a record that reads
// whole is written again into one that reads the same answers; a pending drill
// is only what its writer makes; the review and the tallies over whatever was
// read keep to their bounds.
#include "core/answer_record.h"

#include <cstdint>

namespace {

bool same_rows(const std::vector<answer_row>& a, const std::vector<answer_row>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same_problem(a[i], b[i]) || a[i].right != b[i].right || a[i].kind != b[i].kind || a[i].when != b[i].when)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const answer_load got = read_answer_bytes(bytes);
    const std::vector<answer_row> rows = answer_rows(got.drills);
    for (const answer_drill& d : got.drills)
        if (d.answers.empty() || d.answers.size() > 10 || !d.when.isValid()) __builtin_trap();
    // a record that read whole, written again, reads back whole and the same (texts
    // with a double quote lose it in any record line: they are left out of the comparison)
    bool quotes = false;
    for (const answer_row& r : rows) quotes = quotes || r.set_file.contains(u'"') || r.mondai.contains(u'"') || r.kanji.contains(u'"');
    if (!got.damaged && !quotes && !got.drills.empty()) {
        const answer_load again = read_answer_bytes(answer_file_bytes(got.drills));
        if (again.damaged || !same_rows(rows, answer_rows(again.drills))) __builtin_trap();
    }
    std::vector<answer_drill> bounded = got.drills;
    bound_drills(bounded, 25);
    if (answer_rows(bounded).size() > 25) __builtin_trap();

    if (const std::optional<answer_drill> p = read_pending_drill(bytes)) {
        if (pending_drill_bytes(*p) != bytes || p->answers.empty() || p->answers.size() > 10) __builtin_trap();
    }

    const QDateTime now(QDate(2027, 3, 1), QTime(12, 0), Qt::UTC);
    for (const drill_kind kind : {drill_kind::reading, drill_kind::writing}) {
        const drill_plan plan = choose_review(rows, kind, now);
        if (plan.problems.size() > 10 || (plan.problems.empty() != plan.naiyou.isEmpty())) __builtin_trap();
    }
    size_t missed = 0;
    for (const missed_kanji& m : missed_most(rows)) {
        if (m.missed < 1 || m.missed > m.asked || m.learners != 1) __builtin_trap();
        missed += size_t(m.missed);
    }
    if (missed > rows.size()) __builtin_trap();
    return 0;
}
