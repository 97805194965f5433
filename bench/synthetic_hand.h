#pragma once
// Handwriting made from model strokes, deformed the way a child's hand
// deforms them: each character scaled, sheared and turned a little on its own,
// each stroke bent, its ends shifted, its line wobbling, sampled as a mouse
// reports it. A fixed seed gives the same writing on every run.
#include "core/kakijun.h"

#include <QRectF>
#include <cmath>
#include <random>

namespace synthetic {

struct hand {
    double scale = 0.12;   // per-axis scale spread (fraction)
    double shear = 0.12;   // horizontal shear spread
    double turn = 0.05;    // rotation spread, radians
    double shift = 0.035;  // end shift, in character boxes
    double bend = 0.06;    // bend of a stroke's middle, in stroke lengths
    double wobble = 0.006; // wobble of each sample, in character boxes
    double step = 14;      // pixels between mouse samples (spread 50 %)
};

inline const hand steady{0, 0, 0, 0, 0, 0, 14};

// Strokes of `model` (256-box) drawn into `box` (pad pixels).
inline kakijun::ink write(const kakijun::reference& model, QRectF box, const hand& h, std::mt19937& rng)
{
    std::normal_distribution<double> n01(0.0, 1.0);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double sx = 1 + h.scale * u(rng), sy = 1 + h.scale * u(rng);
    const double sh = h.shear * u(rng), th = h.turn * u(rng);
    const double c = std::cos(th), s = std::sin(th);
    const double side = std::min(box.width(), box.height());
    const QPointF centre = box.center();
    const auto place = [&](QPointF p) {  // p in unit box, centred at 0
        const double x = p.x() * sx + p.y() * sh, y = p.y() * sy;
        return centre + QPointF(x * c - y * s, x * s + y * c) * side;
    };
    kakijun::ink out;
    for (const kakijun::ref_stroke& r : model) {
        const QPointF a = r.from / 256.0 - QPointF(0.5, 0.5) + QPointF(n01(rng), n01(rng)) * h.shift;
        const QPointF b = r.to / 256.0 - QPointF(0.5, 0.5) + QPointF(n01(rng), n01(rng)) * h.shift;
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        const QPointF normal = len > 0 ? QPointF(-d.y(), d.x()) / len : QPointF();
        const QPointF mid = (a + b) / 2 + normal * (len * h.bend * n01(rng));
        const double pixels = std::max(1.0, len * side);
        std::uniform_real_distribution<double> spread(0.5, 1.5);
        kakijun::stroke_points pts;
        double t = 0;
        while (true) {
            const double k = std::min(t, 1.0);
            // a quadratic curve through the bent middle
            const QPointF q = (1 - k) * (1 - k) * a + 2 * k * (1 - k) * (2 * mid - (a + b) / 2) + k * k * b;
            const QPointF wob = (k > 0 && k < 1) ? QPointF(n01(rng), n01(rng)) * h.wobble : QPointF();
            pts.push_back(place(q + wob));
            if (k >= 1) break;
            t += h.step * spread(rng) / pixels;
        }
        if (pts.size() < 2) pts.push_back(pts.back() + QPointF(1, 0));
        out.push_back(pts);
    }
    return out;
}

}  // namespace synthetic
