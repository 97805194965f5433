#pragma once
// Handwriting made from model strokes, deformed the way a child's hand
// deforms them: each character sized, sheared and turned a little on its own
// and bent by a slow warp, each stroke curved, its ends shifted, its centre
// line drifting aside, a hook at its end now and then, its line jittering by a
// pixel or three, sampled as a mouse reports it. A fixed seed gives the same
// writing on every run.
#include "core/kakijun.h"

#include <QRectF>
#include <cmath>
#include <random>

namespace synthetic {

struct hand {
    double scale = 0.12;    // per-axis scale spread (fraction)
    double shear = 0.12;    // horizontal shear spread
    double turn = 0.05;     // rotation spread, radians
    double shift = 0.035;   // end shift, in character boxes
    double bend = 0.06;     // bend of a stroke's middle, in stroke lengths
    double wobble = 0.006;  // wobble of each sample, in character boxes
    double step = 14;       // pixels between mouse samples (spread 50 %)
    // The curved hand's own deformations (used only when `curved`).
    bool curved = false;
    double smallest = 1.0;  // the character's size, uniform from this to 1
    double warp = 0;        // a slow warp over the character, in boxes
    double drift = 0;       // a stroke's centre line moved aside, in boxes
    double wave = 0;        // an S in a stroke besides its bend, in stroke lengths
    double hooks = 0;       // chance of a hook at the end of a longer stroke
    double jitter_px = 0;   // per-sample pixel noise, up to this many pixels (at least a third of it)
};

inline const hand steady{0, 0, 0, 0, 0, 0, 14};

// The first benchmark's hand: every stroke a gentle curve from its model start
// to its model end.
inline const hand straight_hand{};

// The curved hand: curves with hooks at half of the longer strokes' ends,
// centre lines drifting aside, up to 5° turned, 80-100 % of the box, 1-3 px
// of jitter; its ends shift on their own as the straight hand's do, so that
// with the drift close parallel strokes come closer still (now and then
// within a third of their gap).
inline const hand curved_hand{0.04, 0.05, 5 * M_PI / 180, 0.035, 0.08, 0, 14, true, 0.8, 0.03, 0.02, 0.04, 0.5, 3};

inline hand scaled(hand h, double rough)
{
    h.scale *= rough;
    h.shear *= rough;
    h.turn *= rough;
    h.shift *= rough;
    h.bend *= rough;
    h.wobble *= rough;
    h.warp *= rough;
    h.drift *= rough;
    h.wave *= rough;
    h.jitter_px *= rough;
    return h;
}

// The straight hand, as the first benchmark drew it (the same random draws,
// so that its figures can be compared with those measured then).
inline kakijun::ink write_straight(const kakijun::reference& model, QRectF box, const hand& h, std::mt19937& rng)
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

// Strokes of `model` (256-box) drawn into `box` (pad pixels).
inline kakijun::ink write(const kakijun::reference& model, QRectF box, const hand& h, std::mt19937& rng)
{
    if (!h.curved) return write_straight(model, box, h, rng);
    std::normal_distribution<double> n01(0.0, 1.0);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    const double size = h.smallest + (1 - h.smallest) * u01(rng);
    const double sx = size * (1 + h.scale * u(rng)), sy = size * (1 + h.scale * u(rng));
    const double sh = h.shear * u(rng), th = h.turn * u(rng);
    const double c = std::cos(th), s = std::sin(th);
    const double side = std::min(box.width(), box.height());
    const QPointF centre = box.center();
    // the warp: one slow wave across each axis
    const double wfx = M_PI * (1 + u01(rng)), wfy = M_PI * (1 + u01(rng));
    const double wpx = 2 * M_PI * u01(rng), wpy = 2 * M_PI * u01(rng);
    const double wax = h.warp * u(rng), way = h.warp * u(rng);
    const double jitter = h.jitter_px * (1 + 2 * u01(rng)) / 3;
    const auto place = [&](QPointF p) {  // p in unit box, centred at 0
        p += QPointF(wax * std::sin(wfx * p.y() + wpx), way * std::sin(wfy * p.x() + wpy));
        const double x = p.x() * sx + p.y() * sh, y = p.y() * sy;
        const QPointF noise = jitter > 0 ? QPointF(n01(rng), n01(rng)) * jitter : QPointF();
        return centre + QPointF(x * c - y * s, x * s + y * c) * side + noise;
    };
    kakijun::ink out;
    for (const kakijun::ref_stroke& r : model) {
        QPointF a = r.from / 256.0 - QPointF(0.5, 0.5) + QPointF(n01(rng), n01(rng)) * h.shift;
        QPointF b = r.to / 256.0 - QPointF(0.5, 0.5) + QPointF(n01(rng), n01(rng)) * h.shift;
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        const QPointF along = len > 0 ? d / len : QPointF(1, 0);
        const QPointF normal(-along.y(), along.x());
        const QPointF aside = normal * (h.drift * n01(rng));
        a += aside;
        b += aside;
        const double bow = len * h.bend * n01(rng), wave = len * h.wave * n01(rng);
        const auto centre_line = [&](double k) {
            return a + d * k + normal * (4 * bow * k * (1 - k) + wave * std::sin(2 * M_PI * k));
        };
        // a hook: the brush turns back by 110-160° for a short way at the end
        std::vector<QPointF> hook;
        if (h.hooks > 0 && len > 0.25 && u01(rng) < h.hooks) {
            const double angle = (110 + 50 * u01(rng)) * M_PI / 180 * (u(rng) < 0 ? -1 : 1);
            const QPointF back(along.x() * std::cos(angle) - along.y() * std::sin(angle),
                               along.x() * std::sin(angle) + along.y() * std::cos(angle));
            const double hook_len = 0.03 + 0.04 * u01(rng);
            for (int i = 1; i <= 3; ++i) hook.push_back(b + back * (hook_len * i / 3));
        }
        const double pixels = std::max(1.0, len * side);
        std::uniform_real_distribution<double> spread(0.5, 1.5);
        kakijun::stroke_points pts;
        double t = 0;
        while (true) {
            const double k = std::min(t, 1.0);
            const QPointF q = centre_line(k);
            const QPointF wob = (k > 0 && k < 1) ? QPointF(n01(rng), n01(rng)) * h.wobble : QPointF();
            pts.push_back(place(q + wob));
            if (k >= 1) break;
            t += h.step * spread(rng) / pixels;
        }
        for (QPointF p : hook) pts.push_back(place(p));
        if (pts.size() < 2) pts.push_back(pts.back() + QPointF(1, 0));
        out.push_back(pts);
    }
    return out;
}

}  // namespace synthetic
