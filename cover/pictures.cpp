#include "pictures.h"

#include "platform/fonts.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Drawing units: every picture is drawn on a 100 x 100 square, then stretched.
void to_units(QPainter& p, const QRectF& area)
{
    p.translate(area.topLeft());
    p.scale(area.width() / 100.0, area.height() / 100.0);
}

// A teacher's "very good": a red spiral inside a ring of petals.
void draw_hanamaru(QPainter& p, QPointF c, double r, double width)
{
    const QColor red(226, 38, 58);
    QPainterPath spiral;
    const int steps = 90;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double a = -M_PI / 2 + t * 3.4 * M_PI;
        const double rr = r * (0.12 + 0.62 * t);
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0) spiral.moveTo(pt); else spiral.lineTo(pt);
    }
    QPainterPath petals;
    const int n = 9;
    for (int k = 0; k < n; ++k) {
        const double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n, am = (a0 + a1) / 2;
        const QPointF p0(c.x() + 0.8 * r * std::cos(a0), c.y() + 0.8 * r * std::sin(a0));
        const QPointF p1(c.x() + 0.8 * r * std::cos(a1), c.y() + 0.8 * r * std::sin(a1));
        const QPointF cp(c.x() + 1.22 * r * std::cos(am), c.y() + 1.22 * r * std::sin(am));
        if (k == 0) petals.moveTo(p0);
        petals.quadTo(cp, p1);
    }
    petals.closeSubpath();
    p.setBrush(QColor(255, 214, 222));
    p.setPen(QPen(red, width * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(petals);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(red, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spiral);
}

// An ink brush lying from its tip to the end of its handle.
void draw_brush(QPainter& p, QPointF tip, QPointF tail, double thick)
{
    const QLineF axis(tip, tail);
    const double len = axis.length();
    p.save();
    p.translate(tip);
    p.rotate(-axis.angle());
    // handle: bamboo with two joints and a hanging cord at the end
    const double hx = len * 0.30;
    p.setPen(QPen(QColor(150, 100, 40), thick * 0.12));
    p.setBrush(QColor(236, 196, 120));
    p.drawRoundedRect(QRectF(hx, -thick / 2, len - hx, thick), thick * 0.45, thick * 0.45);
    p.setPen(QPen(QColor(170, 118, 50), thick * 0.16, Qt::SolidLine, Qt::RoundCap));
    for (double f : {0.58, 0.82}) p.drawLine(QPointF(len * f, -thick / 2 + 0.8), QPointF(len * f, thick / 2 - 0.8));
    p.setPen(QPen(QColor(200, 40, 40), thick * 0.18, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(len + thick * 0.55, 0), thick * 0.45, thick * 0.45);
    // ferrule
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 45, 45));
    p.drawRect(QRectF(hx - thick * 0.6, -thick * 0.55, thick * 0.75, thick * 1.1));
    // the hairs, wet with ink: a plump drop that ends in a point
    QPainterPath hair;
    hair.moveTo(0, 0);
    hair.cubicTo(hx * 0.25, -thick * 0.45, hx * 0.55, -thick * 0.85, hx - thick * 0.6, -thick * 0.5);
    hair.lineTo(hx - thick * 0.6, thick * 0.5);
    hair.cubicTo(hx * 0.55, thick * 0.85, hx * 0.25, thick * 0.45, 0, 0);
    p.setBrush(QColor(25, 25, 35));
    p.drawPath(hair);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(hx * 0.45, -thick * 0.45, hx * 0.3, thick * 0.22));
    p.restore();
}

class icon_engine : public QIconEngine {
public:
    void paint(QPainter* p, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        draw_window_icon(*p, rect);
        p->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Every window created asks for every size, twice: drawn once per run.
        static QHash<QSize, QPixmap> drawn;
        const bool plain = mode == QIcon::Normal && state == QIcon::Off;
        if (plain)
            if (auto it = drawn.constFind(size); it != drawn.constEnd()) return *it;
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        p.end();
        QPixmap pm = QPixmap::fromImage(img);
        if (plain) drawn.insert(size, pm);
        return pm;
    }
    QIconEngine* clone() const override { return new icon_engine; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(128, 128)};
    }
};

}

void draw_cover_picture(QPainter& p, const QRectF& area)
{
    p.save();
    to_units(p, area);
    // a sky-blue tile
    p.setPen(QPen(QColor(70, 140, 210), 1.6));
    p.setBrush(QColor(196, 232, 255));
    p.drawRoundedRect(QRectF(1.5, 1.5, 97, 97), 10, 10);
    // the practice sheet with its dashed red cross
    const QRectF sheet(12, 12, 64, 64);
    p.setPen(QPen(QColor(120, 120, 120), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(240, 150, 150), 0.6, Qt::DashLine));
    p.drawLine(QPointF(sheet.center().x(), sheet.top()), QPointF(sheet.center().x(), sheet.bottom()));
    p.drawLine(QPointF(sheet.left(), sheet.center().y()), QPointF(sheet.right(), sheet.center().y()));
    // 「字」 written large, in the cover's own face: loading a second CJK face
    // only for this one glyph cost the start-up a few milliseconds and 1 MiB
    QFont f(design_face::gothic);
    f.setPixelSize(50);
    f.setBold(true);
    p.setFont(with_real_bold(f));
    p.setPen(QColor(20, 20, 30));
    p.drawText(sheet, Qt::AlignCenter, QStringLiteral("字"));
    // the mark for a word well written
    draw_hanamaru(p, QPointF(78, 20), 15, 2.6);
    // a round drop of ink and the brush that left it
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 35));
    p.drawEllipse(QPointF(22, 87), 5, 5);
    p.drawEllipse(QPointF(30, 91), 1.6, 1.6);
    p.drawEllipse(QPointF(14, 80), 1.2, 1.2);
    draw_brush(p, QPointF(32, 84), QPointF(87, 58), 7);
    p.restore();
}

void draw_window_icon(QPainter& p, const QRectF& area)
{
    p.save();
    to_units(p, area);
    p.setPen(QPen(QColor(225, 150, 20), 4));
    p.setBrush(QColor(255, 236, 110));
    p.drawRoundedRect(QRectF(3, 3, 94, 94), 18, 18);
    // a fat round ink mark, then the brush above it
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 35));
    p.drawEllipse(QPointF(32, 68), 20, 20);
    p.setPen(QPen(QColor(226, 38, 58), 7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 68), 11, 11);
    draw_brush(p, QPointF(40, 58), QPointF(80, 20), 13);
    p.restore();
}

QIcon fudemaru_icon()
{
    return QIcon(new icon_engine);
}

namespace {

void draw_picture_on(QPainter& p, const QRectF& area)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw_cover_picture(p, area);
}

}

cover_picture::cover_picture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

namespace {
bool ahead_armed = true;  // the user-interface thread's only
}

void cover_picture::draw_next_ahead() { ahead_armed = true; }

// a screen closed before its picture was finished waits for the drawing
cover_picture::~cover_picture() = default;

void cover_picture::prepare()
{
    if (drawing.valid()) drawing.wait();
    drawn = QImage();
    const QSize size = this->size();
    if (size.isEmpty()) return;
    // Only the first cover of a run, which the start-up waits for: a cover opened
    // again paints its picture itself, where a thread each time would leave its
    // own memory pool and faces behind, run after run.
    if (!ahead_armed) return;
    ahead_armed = false;
    // what lies beneath: the ground of the screen, which shows at the tile's
    // rounded corners and through its antialiased edges
    const QColor ground = palette().color(QPalette::Window);
    drawn_on = ground;
    // QPainter on a QImage, fonts included, may run on any thread
    drawing = std::async(std::launch::async, [size, ground] {
        QImage img(size, QImage::Format_RGB32);
        img.fill(ground);
        QPainter p(&img);
        draw_picture_on(p, QRectF(QPointF(0, 0), QSizeF(size)));
        p.end();
        return img;
    });
}

void cover_picture::paintEvent(QPaintEvent*)
{
    if (drawing.valid()) drawn = drawing.get();
    QPainter p(this);
    // the image is the picture only at the size and on the ground it was drawn for
    if (drawn.size() == size() && devicePixelRatioF() == 1.0 &&
        drawn_on == palette().color(QPalette::Window)) {
        p.drawImage(0, 0, drawn);
        // the window keeps what was painted: a later paint of the picture (only
        // a change of its size or colours asks for one) draws it itself, and the
        // image's megabyte is given back
        drawn = QImage();
        return;
    }
    draw_picture_on(p, QRectF(rect()));
}
