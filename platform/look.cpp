/*
 * Gives widgets their fonts and solid colours. Grounds and text colours go through the palette
 * alone, while buttons get a style sheet as well. Both public button painters end in paint and
 * differ only in whether the checked state is drawn.
 */
#include "look.h"

#include "fonts.h"

#include <QPalette>
#include <QWidget>

QFont design_font(const QString& family, double points, bool bold)
{
    QFont f(family);
    // Qt refuses a point size of zero or less, so such a value leaves the default size.
    if (points > 0) f.setPointSizeF(points);
    f.setBold(bold);
    return with_real_bold(f);
}

void set_ground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    // Which role fills the ground depends on the kind of widget: Window for labels and panels,
    // Base for entry fields, Button for buttons.
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    // Without this a plain child widget lets its parent's ground show through.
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

namespace {

QString rgb(const QColor& c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The edge of a button face, lit from the top left. The face itself is the
// colour given, in every state: the default style would shade it instead.
QString button_sheet(const QColor& back, const QColor& text, bool option)
{
    // A grey of 200 gives a light edge of 255 (capped), a shade of 111 and a deep edge of 50.
    const QString light = rgb(back.lighter(160));
    const QString shade = rgb(back.darker(180));
    const QString deep = rgb(back.darker(400));
    // Border colours run top, right, bottom, left: dark at the top left reverses the raised edge.
    const QString sunk = QStringLiteral("border-width: 4px; border-color: %1 %2 %2 %1;").arg(deep, light);
    QString sheet = QStringLiteral(
                        "QPushButton { background-color: %1; color: %2; border-style: solid;"
                        " border-width: 3px; border-color: %3 %4 %4 %3; border-radius: 0px; padding: 0px;"
                        " outline: none; }"
                        "QPushButton:focus { border-color: %3 %5 %5 %3; }"
                        "QPushButton:pressed { %6 }"
                        "QPushButton:disabled { color: rgb(128,128,128); }")
                        .arg(rgb(back), rgb(text), light, shade, deep, sunk);
    // Equal selectors are settled by order, so coming last keeps a chosen option sunk while it has
    // the focus.
    if (option) sheet += QStringLiteral("QPushButton:checked { %1 }").arg(sunk);
    return sheet;
}

void paint(QWidget* b, const QColor& back, const QColor& text, bool option)
{
    // the palette says the same, for whoever asks it rather than looks
    QPalette p = b->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Button, back);
        // The disabled group gets the plain text colour too; the grey comes from the sheet.
        p.setColor(g, QPalette::ButtonText, text);
    }
    b->setPalette(p);
    b->setStyleSheet(button_sheet(back, text, option));
}

}  // namespace

void paint_back(QWidget* button, const QColor& back, const QColor& text)
{
    paint(button, back, text, false);
}

void paint_option(QWidget* button, const QColor& back, const QColor& text)
{
    paint(button, back, text, true);
}
