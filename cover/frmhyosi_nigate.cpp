// The review drill of the kanji the current learner misses, from a button of
// its own after the cover screen's own controls (its row is with theirs).
#include "core/records.h"
#include "core/drill_plan.h"
#include "frmhyosi.h"

#include <QDateTime>

void frmhyosi::cmdnigate_Click()
{
    // the learner's answers are read now, never while the cover opens
    mkanji2& st = app.st;
    const drill_kind kind = kind_of(st);
    const drill_plan plan = choose_review(app.rec().answers().read(st), kind, QDateTime::currentDateTime());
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
