/*
 * Paints a flower with a spiral mark, a stem, two leaves and four stars, all as fractions of one
 * side length. Later shapes cover earlier ones, so the drawing order is part of the picture. The
 * painter's state is saved first and restored last, so the caller gets its pen, brush and hints
 * back.
 */
#include "score_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
QPainterPath star(QPointF c, double outer, double inner)
{
    QPainterPath path;
    for (int k = 0; k < 10; ++k) {
        const double r = (k % 2 == 0) ? outer : inner;
        // Ten points, 36 degrees apart, alternate between the two radii. Starting at -90 degrees
        // puts the first tip at the top, since y grows downwards.
        const double t = -M_PI / 2 + k * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(t), c.y() + r * std::sin(t));
        if (k == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}
}

void paint_score_picture(QPainter& p)
{
    const double s = score_picture_side;
    const QPointF c(s * 0.5, s * 0.42);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // leaves and stem below the flower
    p.setPen(QPen(QColor(120, 190, 120), s * 0.02, Qt::SolidLine, Qt::RoundCap));
    // The stem starts at 0.72 of the side, while the lowest petal reaches 0.78, so the petals
    // drawn later hide its upper end.
    p.drawLine(QPointF(c.x(), c.y() + s * 0.3), QPointF(c.x(), s * 0.99));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 225, 160));
    for (int side : {-1, 1}) {
        QPainterPath leaf;
        const QPointF base(c.x(), s * 0.93);
        const QPointF tip(c.x() + side * s * 0.24, s * 0.8);
        leaf.moveTo(base);
        leaf.quadTo(QPointF(c.x() + side * s * 0.06, s * 0.76), tip);
        leaf.quadTo(QPointF(c.x() + side * s * 0.2, s * 0.95), base);
        p.drawPath(leaf);
    }

    // petals: a ring of soft circles
    const int petals = 12;
    const double ring = s * 0.27, petal = s * 0.09;
    p.setBrush(QColor(255, 214, 226));
    p.setPen(QPen(QColor(240, 150, 175), s * 0.008));
    for (int k = 0; k < petals; ++k) {
        const double t = k * 2 * M_PI / petals;
        p.drawEllipse(QPointF(c.x() + ring * std::cos(t), c.y() + ring * std::sin(t)), petal, petal);
    }
    p.setBrush(QColor(255, 246, 232));
    // The disc's radius equals the petals' distance from the centre, so it covers their inner
    // halves and leaves a scalloped rim.
    p.drawEllipse(c, ring, ring);

    // the round mark a teacher draws: a spiral of three turns
    QPainterPath spiral;
    const int steps = 240;
    for (int k = 0; k <= steps; ++k) {
        const double f = double(k) / steps;
        const double t = -M_PI / 2 + f * 3 * 2 * M_PI;
        // The radius grows from 0.2 to 0.82 of the ring, about 20 to 83 units for a side of 375,
        // so the spiral stays on the disc.
        const double r = ring * (0.2 + 0.62 * f);
        const QPointF pt(c.x() + r * std::cos(t), c.y() + r * std::sin(t));
        if (k == 0)
            spiral.moveTo(pt);
        else
            spiral.lineTo(pt);
    }
    // Without this the open spiral would be filled with the disc's colour.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(245, 130, 150), s * 0.022, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spiral);

    // stars in the corners
    p.setPen(QPen(QColor(235, 190, 60), s * 0.006));
    p.setBrush(QColor(255, 236, 140));
    p.drawPath(star(QPointF(s * 0.11, s * 0.12), s * 0.07, s * 0.03));
    p.drawPath(star(QPointF(s * 0.88, s * 0.1), s * 0.05, s * 0.022));
    p.drawPath(star(QPointF(s * 0.9, s * 0.66), s * 0.06, s * 0.026));
    p.drawPath(star(QPointF(s * 0.1, s * 0.64), s * 0.045, s * 0.02));
    p.restore();
}
