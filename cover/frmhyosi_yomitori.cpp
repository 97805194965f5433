// The teacher's switch for the writing drill's second opinion and order
// check, after the cover screen's own options.
#include "frmhyosi.h"
#include "platform/builders.h"
#include "core/records.h"
#include "platform/handwriting.h"

#include <QAction>
#include <QMenu>

void frmhyosi::add_yomitori_switch()
{
    if (!app.reader) return;
    fill_menu(this, mnuoption, {
        {},
        {&frmhyosi::mnuyomitori, "mnuyomitori", u"書いた字をよみとる（先生用）", &frmhyosi::mnuyomitori_Click},
    });
    const QList<QAction*> items = mnuoption->actions();
    QAction* line = items.at(items.indexOf(mnuyomitori) - 1);
    mnuyomitori->setCheckable(true);
    mnuyomitori->setVisible(false);
    line->setVisible(false);
    // the files and the store are looked at when the menu opens, not before the first paint
    connect(mnuoption, &QMenu::aboutToShow, this, [this, line] {
        const bool there = app.reader->installed();
        line->setVisible(there);
        mnuyomitori->setVisible(there);
        if (there) mnuyomitori->setChecked(app.rec().settings().yomitori(true));
    });
}

void frmhyosi::mnuyomitori_Click()
{
    app.rec().settings().set_yomitori(mnuyomitori->isChecked());
    // a writing drill built ahead was made with the switch as it was
    if (!File1->selectedItems().isEmpty()) app.nav.drill_may_start();
}
