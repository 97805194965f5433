// The writing drill's stroke order control and menu, beside the drill's own.
#include "screens/program.h"
#include "frmshosha.h"
#include "drawing_pad.h"
#include "kakijun_view.h"
#include "platform/builders.h"
#include "platform/handwriting.h"
#include "platform/look.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

void frmshosha::add_kakijun()
{
    if (!app.reader || !app.reader->installed()) return;
    cmdkakijun = named_button(centralWidget(), "cmdkakijun", QStringLiteral("かきじゅん"));
    cmdkakijun->setToolTip(QStringLiteral("かきじゅんを見る。もういちどおすと とまる。"));
    set_ground(cmdkakijun, QColor(255, 200, 120));
    pickakijun = new kakijun_view(pickotae);

    connect(cmdkakijun, &QPushButton::clicked, this, &frmshosha::cmdkakijun_Click);
    mnukakijun = named_menu(menuBar(), "mnukakijun", QStringLiteral("かきじゅん"));
    fill_menu<frmshosha>(this, mnukakijun, {
        {&frmshosha::mnukakijunmiru, "mnukakijunmiru", u"かきじゅんを見る", &frmshosha::cmdkakijun_Click},
        {&frmshosha::mnukakijuntomeru, "mnukakijuntomeru", u"とめる", &frmshosha::mnukakijuntomeru_Click},
    });
}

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
