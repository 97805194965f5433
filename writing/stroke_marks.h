#pragma once
// Model strokes drawn over a character of a text: where a character of a
// CJK face stands, and one stroke as a line from where the brush starts, with
// an arrow head the way it goes and its number in a disc.
#include <QColor>
#include <QFontMetricsF>
#include <QPointF>
#include <QString>
#include <vector>

class QPainter;

struct em_box {
    double left = 0, top = 0, em = 0;
    // a point of the model's 256 box
    QPointF at(QPointF model) const { return {left + model.x() / 256.0 * em, top + model.y() / 256.0 * em}; }
};

// Character `index` of a line of `chars` that begins at `left`, its top at
// `line_top`: the em box lies 0.88 em above the baseline.
em_box em_box_of(const QFontMetricsF& fm, const std::vector<QString>& chars, size_t index, double left,
                 double line_top);

// From `from` to `to` (the head, when asked, at `to`).
void paint_stroke_mark(QPainter& p, QPointF from, QPointF to, double em, const QColor& colour, int number,
                       bool head);
