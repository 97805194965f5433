// The review drill of the kanji the current learner misses, after the cover
// screen's own controls: a button of its own in the free space left of
// "問題をつくる", which moves nothing else.
#include "core/answer_record.h"
#include "core/drill_plan.h"
#include "core/scaling.h"
#include "frmhyosi.h"
#include "platform/builders.h"
#include "platform/fonts.h"
#include "platform/layout.h"

#include <QDateTime>
#include <QPushButton>

namespace {
// In the design units of the 800-wide drawing: between the set list (ending
// at 400) and "問題をつくる" (from 600), on its row, clear of the picture above
// (ending at 350) and of the start button below (from 450).
constexpr int nigate_left = 420, nigate_top = 380, nigate_width = 170, nigate_height = 50;
constexpr double nigate_font = 16;
}

void frmhyosi::add_nigate_button()
{
    cmdnigate = row_build::button(client, "cmdnigate", u"にがてな かんじ", QColor(255, 192, 128), nullptr,
                                  {&design_face::gothic, 0, true}, Qt::black, false);
    connect(cmdnigate, &QPushButton::clicked, this, &frmhyosi::cmdnigate_Click);
    // Tab reaches it after the screen's own controls
    QWidget::setTabOrder(cmdmondai, cmdnigate);
}

void frmhyosi::place_nigate_button()
{
    set_cont(cmdnigate, scaled(nigate_width, bairitu), scaled(nigate_height, bairitu),
             int16_t(margin + scaled(nigate_left, bairitu)), scaled(nigate_top, bairitu));
    set_font_size(cmdnigate, nigate_font * double(bairitu));
}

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
