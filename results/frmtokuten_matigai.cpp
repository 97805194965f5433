// The score screen's way to the problems just missed, below the four buttons.
#include "frmtokuten.h"

#include "core/drill_plan.h"
#include "platform/layout.h"

#include <QFontMetricsF>
#include <QPushButton>

#include <algorithm>

void frmtokuten::fit_matigai(const score_layout& l)
{
    const QRect px = whole_pixels(l.cmdmatigai);
    // the column's size where it fits; its longer caption smaller where it does not
    QFont f = cmdmatigai->font();
    const double room = px.width() - 8.0;
    double points = l.command_points;
    const auto wide = [&] {
        f.setPointSizeF(points);
        return QFontMetricsF(f).horizontalAdvance(cmdmatigai->text());
    };
    if (const double w = wide(); w > room) points = points * room / w;
    while (points > 1.0 && wide() > room) points -= 0.25;
    set_font_size(cmdmatigai, std::max(1.0, points));
    const bool missed = std::any_of(app.st.last_drill.begin(), app.st.last_drill.end(),
                                    [](const drill_outcome& o) { return !o.right; });
    cmdmatigai->setVisible(missed);
}

void frmtokuten::cmdmatigai_Click()
{
    const drill_plan plan = missed_again(app.st);
    if (plan.problems.empty()) return;
    load_plan(app.st, plan);
    app.nav.open_drill(plan.kind);
    leave();
}
