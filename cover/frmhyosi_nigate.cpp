// The review drill of the kanji the current learner misses, from a button of
// its own after the cover screen's own controls (its row is with theirs).
#include "core/answer_record.h"
#include "core/drill_plan.h"
#include "frmhyosi.h"

#include <QDateTime>

void frmhyosi::cmdnigate_Click()
{
    // the learner's answers are read now, never while the cover opens
    mkanji2& st = app.st;
    const QString record = current_answer_file(st, app.program_folder);
    const drill_kind kind = kind_of(st);
    const drill_plan plan =
        record.isEmpty() ? drill_plan{} : choose_review(read_answers(record), kind, QDateTime::currentDateTime());
    if (plan.problems.empty()) {
        app.plat.ask.message(this,
                             QStringLiteral("いまは　れんしゅうする　にがてな　かんじが　ないよ。\r"
                                            "ドリルを　してから　また　おしてね。"),
                             QStringLiteral("にがてな　かんじ"));
        return;
    }
    load_plan(st, plan);
    app.nav.open_drill(plan.kind);
    close();
}
