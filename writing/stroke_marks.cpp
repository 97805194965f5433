/*
 * Places a model stroke over printed text and paints it. em_box_of measures where a character's
 * square stands, em_box::at maps the stroke's ends into it, and paint_stroke_mark draws line,
 * arrow head and numbered disc, sized from the same em.
 */
#include "stroke_marks.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

em_box em_box_of(const QFontMetricsF& fm, const std::vector<QString>& chars, size_t index, double left,
                 double line_top)
{
    em_box b;
    b.left = left;
    for (size_t i = 0; i < index && i < chars.size(); ++i) b.left += fm.horizontalAdvance(chars[i]);
    // An index past the end gives em 0 at the line's end, so every model point falls together
    // there.
    b.em = index < chars.size() ? fm.horizontalAdvance(chars[index]) : 0;
    b.top = line_top + fm.ascent() - 0.88 * b.em;
    return b;
}

void paint_stroke_mark(QPainter& p, QPointF from, QPointF to, double em, const QColor& colour, int number,
                       bool head)
{
    // Callers paint several strokes with one painter, so its pen, brush and font are put back at
    // the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = std::max(4.0, em / 22);
    p.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // A stroke only just begun has no usable direction, and zero length would divide by zero.
    if (head && len > 1) {
        const QPointF u = d / len, n(-u.y(), u.x());
        const double size = std::max(2.5 * w, em / 12);
        QPainterPath tip;
        tip.moveTo(to + u * size * 0.5);
        tip.lineTo(to - u * size + n * size * 0.6);
        tip.lineTo(to - u * size - n * size * 0.6);
        tip.closeSubpath();
        p.fillPath(tip, colour);
    }
    // Drawn after the line to cover its start; em 320 gives radius 20 and 26 pixel digits.
    const double r = std::max(11.0, em / 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(from, r, r);
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPixelSize(int(r * 1.3));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(from.x() - r, from.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(number));
    p.restore();
}
