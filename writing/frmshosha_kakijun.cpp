// The writing drill's stroke order: its button and menu run these (their rows are
// with the drill's own).
#include "screens/program.h"
#include "frmshosha.h"
#include "drawing_pad.h"
#include "kakijun_view.h"
#include "platform/handwriting.h"

void frmshosha::cmdkakijun_Click()
{
    if (!pickakijun) return;
    // a second press stops it
    if (pickakijun->isVisible()) {
        pickakijun->stop();
        return;
    }
    const QString answer = app.st.problems[p()].kotae;
    std::vector<const kakijun::reference*> models;
    for (const QString& c : kakijun::characters_of(answer)) models.push_back(app.reader->strokes_of(c));
    pickakijun->start(answer, models, pickotae->pad_text_font());
}

void frmshosha::mnukakijuntomeru_Click()
{
    if (pickakijun) pickakijun->stop();
}
