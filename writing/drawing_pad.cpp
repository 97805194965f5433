#include "drawing_pad.h"

#include "platform/fonts.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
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

drawing_pad::drawing_pad(QWidget* parent) : picture_box(pad_ground, parent)
{
    setCursor(Qt::CrossCursor);
}

void drawing_pad::clear()
{
    picture().fill(back);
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
    }
    current = e->position().toPoint();
    stroking = true;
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
    if (e->button() == Qt::LeftButton) stroking = false;
}

void drawing_pad::line_to(const QPoint& to)
{
    const QPoint from = current;
    current = to;
    if (to == from) return;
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
