#pragma once
// Small helpers for the look of the results screens.
#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// A face by its design name at a size in points.
QFont design_font(const QString& family, double points, bool bold = false);

// A button or a push-button style option drawn with a solid background colour.
void paint_back(QWidget* w, const QColor& colour);

// A push-button style option: raised, and plainly sunk in while it is chosen.
void paint_option(QWidget* w, const QColor& colour);
