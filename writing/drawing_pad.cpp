#include "drawing_pad.h"

#include "platform/fonts.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

picture_box::picture_box(const QColor& ground, QWidget* parent) : QWidget(parent), back(ground)
{
    // we paint every pixel of the asked rectangle ourselves
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void picture_box::paintEvent(QPaintEvent* e)
{
    fit_picture();
    QPainter p(this);
    const QRect r = e->rect();
    p.drawImage(r.topLeft(), image, r);
}

void picture_box::resizeEvent(QResizeEvent*)
{
    fit_picture();
}

void picture_box::fit_picture() const
{
    if (image.size() == size()) return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(back);
    if (!image.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, image);
    }
    image = grown;
}

namespace {

// every other point, both ends kept
void thin(kakijun::stroke_points& s)
{
    while (s.size() > size_t(drawing_pad::most_points)) {
        const QPointF last = s.back();
        size_t w = 0;
        for (size_t r = 0; r < s.size(); r += 2) s[w++] = s[r];
        s.resize(w);
        if (s.back() != last) s.push_back(last);
    }
}

}  // namespace

drawing_pad::drawing_pad(QWidget* parent) : picture_box(pad_ground, parent)
{
    setCursor(Qt::CrossCursor);
}

void drawing_pad::clear()
{
    picture().fill(back);
    ink.clear();
    too_many = false;
    current = QPoint(0, 0);
    update();
}

void drawing_pad::undo_stroke()
{
    // Before the first stroke the undo image is only its blank white start:
    // turning the pupil's board white would look like a fault, so nothing happens.
    if (!undo || !undo_written) return;
    QPainter p(&picture());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, undo->picture());
    p.end();
    ink = undo_ink;
    too_many = undo_too_many;
    update();
}

void drawing_pad::print_practice(const QString& text)
{
    current = QPoint(0, 0);
    clear();
    pen = practice_grey;
    QPainter p(&picture());
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(text_font);
    p.setPen(pen);
    // on the design face's line: a taller bold face would push the kanji
    // down by a quarter of its size, off the pad
    const QFontMetricsF fm = design_metrics(text_font, &picture());
    p.drawText(QPointF(0, std::round(fm.ascent())), text);
    p.end();
    current = QPoint(0, int(std::round(fm.height())));  // the line is ended
    pen = pen_white;
    update();
}

void drawing_pad::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || e->buttons() != Qt::LeftButton) {
        // another button joining in ends the stroke, as moving with both draws nothing
        stroking = false;
        return;
    }
    if (undo) {
        QPainter p(&undo->picture());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, picture());
        undo_written = true;
        undo_ink = ink;
        undo_too_many = too_many;
    }
    current = e->position().toPoint();
    stroking = true;
    inking = pen != back;
    recording = inking && ink.size() < size_t(most_strokes);
    if (recording) ink.push_back({QPointF(current)});
}

void drawing_pad::mouseMoveEvent(QMouseEvent* e)
{
    // A stroke only ever starts with a left press on this pad: without it the
    // current point may be (0, 0) from a Clear, and a line from there would
    // cross the whole board.
    if (!stroking || e->buttons() != Qt::LeftButton) return;
    line_to(e->position().toPoint());
}

void drawing_pad::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    // a click without movement left no mark, so it is no stroke
    if (stroking && recording && !ink.empty() && ink.back().size() < 2) ink.pop_back();
    stroking = false;
}

void drawing_pad::line_to(const QPoint& to)
{
    const QPoint from = current;
    current = to;
    if (to == from) return;
    if (recording) {
        ink.back().push_back(QPointF(to));
        thin(ink.back());
    } else if (inking) {
        too_many = true;  // drawn, but not kept
    } else {
        erase_along(QPointF(from), QPointF(to), pen_px / 2.0);
    }
    QPainter p(&picture());
    // Chalk strokes are smoothed; the eraser is not, so that it leaves no
    // pale fringe of half-covered pixels behind.
    p.setRenderHint(QPainter::Antialiasing, pen != back);
    p.setPen(QPen(pen, pen_px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    p.end();
    const int margin = pen_px / 2 + 2;
    update(QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
}

void drawing_pad::erase_along(QPointF a, QPointF b, double radius)
{
    const auto near_path = [&](QPointF p) {
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        const QPointF d = p - (a + t * ab);
        return std::hypot(d.x(), d.y()) <= radius;
    };
    // only a segment whose box meets the rubbed one can be touched
    const QRectF rubbed = QRectF(a, b).normalized().adjusted(-radius - 1, -radius - 1, radius + 1, radius + 1);
    const auto may_touch = [&](QPointF p, QPointF q) {
        return rubbed.intersects(QRectF(p, q).normalized().adjusted(-1, -1, 1, 1));
    };
    kakijun::ink kept;
    for (const kakijun::stroke_points& s : ink) {
        bool touched = false;
        kakijun::stroke_points piece;
        const auto keep_piece = [&] {
            if (piece.size() >= 2) {
                thin(piece);
                kept.push_back(piece);
            }
            piece.clear();
        };
        const auto take = [&](QPointF p) {
            if (near_path(p)) {
                touched = true;
                keep_piece();
            } else {
                piece.push_back(p);
            }
        };
        for (size_t i = 0; i < s.size(); ++i) {
            // in steps of at most two pixels where the eraser passed, so that a
            // long segment is cut where it was rubbed
            if (i > 0 && may_touch(s[i - 1], s[i])) {
                const QPointF d = s[i] - s[i - 1];
                const int steps = int(std::ceil(std::hypot(d.x(), d.y()) / 2.0));
                for (int k = 1; k < steps; ++k) take(s[i - 1] + d * (double(k) / steps));
            }
            take(s[i]);
        }
        if (!touched) {
            kept.push_back(s);  // untouched strokes keep their own points
            continue;
        }
        keep_piece();
    }
    if (kept.size() > size_t(most_strokes)) {
        kept.resize(size_t(most_strokes));
        too_many = true;
    }
    ink = std::move(kept);
}

saved_answers::saved_answers(QWidget* parent) : picture_box(pad_ground, parent) {}

QRect saved_answers::cell(int k, float bairitu)
{
    const auto whole = [](float v) { return static_cast<int>(std::nearbyint(v)); };
    const int c = whole(bairitu * 200.0f);
    const int x = whole(static_cast<float>(k % 5) * bairitu * 200.0f);
    const int y = whole(static_cast<float>(k / 5) * bairitu * 200.0f);
    return QRect(x, y, c, c);
}

void saved_answers::save_thumbnail(int k, const QImage& pad, float bairitu)
{
    if (k < 0 || k > 9) return;
    const QRect r = cell(k, bairitu);
    // area-averaging downscale: thin chalk lines stay visible in the small copy
    const QImage small = pad.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&picture());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(r.topLeft(), small);
    p.end();
    update(r);
}
