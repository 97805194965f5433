#pragma once
// Small helpers for the look of the screens: design faces and solid colours.
#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// A face by its design name at a size in points (0: the default size, set later).
QFont design_font(const QString& family, double points, bool bold = false);

// A solid ground behind a label, panel or button.
void set_ground(QWidget* w, const QColor& colour);

// The text colour of a label, box or button.
void set_text_colour(QWidget* w, const QColor& colour);

// A button or a push-button style option drawn with a solid background colour.
void paint_back(QWidget* w, const QColor& colour);

// A push-button style option: raised, and plainly sunk in while it is chosen.
void paint_option(QWidget* w, const QColor& colour);
