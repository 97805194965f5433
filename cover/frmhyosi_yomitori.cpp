// The teacher's switch for the writing drill's second opinion and order
// check, after the cover screen's own options.
#include "frmhyosi.h"
#include "platform/handwriting.h"

#include <QAction>
#include <QMenu>

void frmhyosi::add_yomitori_switch()
{
    if (!app.reader) return;
    mnuyomitori = new QAction(QStringLiteral("書いた字をよみとる（先生用）"), this);
    mnuyomitori->setObjectName(QStringLiteral("mnuyomitori"));
    mnuyomitori->setCheckable(true);
    mnuyomitori->setVisible(false);
    QAction* line = mnuoption->addSeparator();
    line->setVisible(false);
    mnuoption->addAction(mnuyomitori);
    // the files and the store are looked at when the menu opens, not before the first paint
    connect(mnuoption, &QMenu::aboutToShow, this, [this, line] {
        const bool there = app.reader->installed();
        line->setVisible(there);
        mnuyomitori->setVisible(there);
        if (there) mnuyomitori->setChecked(app.rec().settings().yomitori(true));
    });
    connect(mnuyomitori, &QAction::triggered, this, &frmhyosi::mnuyomitori_Click);
}

void frmhyosi::mnuyomitori_Click(bool on)
{
    app.rec().settings().set_yomitori(on);
    // a writing drill built ahead was made with the switch as it was
    if (!File1->selectedItems().isEmpty()) app.nav.drill_may_start();
}
