/*
 * Shows a wait cursor and a small label while file_lock reports a wait. The constructor registers
 * a callback that captures this, and the destructor unregisters it first, so no later report
 * reaches a destroyed object.
 */
#include "saving_notice.h"

#include "core/file_lock.h"

#include <QApplication>
#include <QLabel>

saving_notice::saving_notice(QWidget* where) : window(where)
{
    file_lock::set_wait_notice([this](bool on) { waiting(on); });
}

saving_notice::~saving_notice()
{
    file_lock::set_wait_notice({});
    waiting(false);
}

void saving_notice::waiting(bool on)
{
    if (!on) {
        // Qt stacks override cursors, so the flag pairs one restore with one set.
        if (cursor) QApplication::restoreOverrideCursor();
        cursor = false;
        delete line;
        return;
    }
    if (!cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor = true;
    QWidget* w = window && window->isVisible() ? window.data() : QApplication::activeWindow();
    if (!w || line) return;
    line = new QLabel(QStringLiteral("ほぞんしています…"), w);
    line->setObjectName(QStringLiteral("saving_notice"));
    line->setAutoFillBackground(true);
    line->adjustSize();
    line->move(8, w->height() - line->height() - 8);
    line->show();
    line->raise();
}
