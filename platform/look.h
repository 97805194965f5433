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

// A push button drawn in exactly `back` over its whole face, with a raised edge;
// pressed, its edge sinks. Disabled, it keeps its colour and greys its text.
void paint_back(QWidget* button, const QColor& back, const QColor& text = Qt::black);

// An option drawn as a push button: as paint_back, and while it is chosen it
// stays sunk in behind a deep edge, its face still exactly `back`.
void paint_option(QWidget* button, const QColor& back, const QColor& text = Qt::black);
