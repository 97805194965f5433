/*
 * Builds fonts by point size and colours buttons through their palette.
 */
#include "look.h"

#include <QPalette>
#include <QWidget>

QFont design_font(const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void paint_back(QWidget* w, const QColor& colour)
{
    // Starts from the widget's current palette so the other roles keep their colours.
    QPalette p = w->palette();
    p.setColor(QPalette::Button, colour);
    p.setColor(QPalette::ButtonText, Qt::black);
    w->setPalette(p);
}
