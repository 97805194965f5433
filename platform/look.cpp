#include "look.h"

#include "fonts.h"

#include <QPalette>
#include <QWidget>

QFont design_font(const QString& family, double points, bool bold)
{
    QFont f(family);
    if (points > 0) f.setPointSizeF(points);
    f.setBold(bold);
    return with_real_bold(f);
}

void set_ground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void set_text_colour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

void paint_back(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Button, colour);
    p.setColor(QPalette::ButtonText, Qt::black);
    w->setPalette(p);
}

void paint_option(QWidget* w, const QColor& colour)
{
    const QString base = colour.name();
    const QString light = colour.lighter(150).name();
    const QString dark = colour.darker(170).name();
    const QString deep = colour.darker(260).name();
    w->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: %1; color: black; border-width: 2px; border-style: solid;"
        " border-color: %2 %3 %3 %2; padding: 0px; }"
        "QPushButton:checked { border-width: 3px; border-color: %4 %2 %2 %4; background-color: %5; }"
        "QPushButton:disabled { color: rgb(128,128,128); }")
                         .arg(base, light, dark, deep, colour.darker(115).name()));
}
