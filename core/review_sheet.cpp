/*
 * Ranks the kanji with missed_most and searches the rows backwards for each one's sentence, taking
 * problem numbers from the sheet's current size, so a kanji without a matching row leaves no gap
 * in the numbering.
 */
#include "review_sheet.h"

#include <algorithm>

sheet_set review_sheet_set(const QString& who, const std::vector<answer_row>& rows)
{
    sheet_set out;
    out.name = who;
    const std::vector<missed_kanji> weakest = missed_most(rows);
    for (const missed_kanji& m : weakest) {
        if (int(out.problems.size()) >= review_sheet_kanji) break;
        // the sentence it was last missed in (rows are oldest first)
        const auto last = std::find_if(rows.rbegin(), rows.rend(),
                                       [&](const answer_row& r) { return !r.right && r.kanji == m.kanji; });
        if (last == rows.rend()) continue;
        // Already problems.size() + 1, so the first problem is number 1.
        sheet_problem p = split_problem(int(out.problems.size()) + 1, last->mondai, last->kanji, last->iti, last->mojisu);
        p.missed = m.missed;
        out.problems.push_back(p);
    }
    return out;
}
