#include "layout.h"

#include <QBackingStore>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>

void set_cont(QWidget* cont, int16_t co_width, int16_t co_height, int16_t co_left, int16_t co_top)
{
    cont->setGeometry(co_left, co_top, co_width, co_height);
}

namespace {
// The frame that will be put around a window of this outer size and border.
QMargins frame_for(QWidget* form, const display& screen, QSize outer, border kind)
{
    if (kind == border::fixed) form->setFixedSize(outer);
    return screen.frame(form);
}

// The outer rectangle given, the inside goes where the frame leaves room.
QSize place_outer(QWidget* form, const QRect& outer, const QMargins& frame, border kind)
{
    const QRect inside = outer.marginsRemoved(frame);
    if (kind == border::fixed) form->setFixedSize(inside.size());
    form->setGeometry(inside);
    // The native window exists once its frame was asked for; a hidden widget
    // would pass the place on only when first shown, and a window shown long
    // after (the score screen's grade table) was then placed by the manager.
    if (QWindow* native = form->windowHandle()) native->setGeometry(inside);
    return form->size();
}

QRect centred(const QRect& r, QSize outer)
{
    return {QPoint(r.x() + (r.width() - outer.width()) / 2, r.y() + (r.height() - outer.height()) / 2), outer};
}
}

QSize fill_display(QMainWindow* form, const display& screen, border kind)
{
    const QRect r = screen.geometry();
    place_outer(form, r, frame_for(form, screen, r.size(), kind), kind);
    // the menu bar takes its height now, not at the first showing
    if (QLayout* l = form->layout()) {
        l->invalidate();
        l->activate();
    }
    if (QWidget* c = form->centralWidget()) return c->size();
    return form->size();
}

QSize fill_display(QWidget* form, const display& screen, border kind)
{
    const QRect r = screen.geometry();
    return place_outer(form, r, frame_for(form, screen, r.size(), kind), kind);
}

void prepare_surface(QWidget* window)
{
    window->winId();
    QBackingStore* store = window->backingStore();
    if (!store) return;
    const QRect all(QPoint(0, 0), window->size());
    store->resize(all.size());
    // the first fill is what costs: every page of a display-sized surface is
    // new to the system then
    store->beginPaint(QRegion(all));
    if (QPaintDevice* device = store->paintDevice()) {
        QPainter p(device);
        p.fillRect(all, window->palette().window());
    }
    store->endPaint();
}

QSize centre_outer(QWidget* form, const display& screen, QSize outer, border kind)
{
    return place_outer(form, centred(screen.geometry(), outer), frame_for(form, screen, outer, kind), kind);
}

void centre(QWidget* form, const display& screen)
{
    const QMargins m = screen.frame(form);
    form->setGeometry(centred(screen.geometry(), form->size().grownBy(m)).marginsRemoved(m));
}

void set_font_size(QWidget* cont, double points)
{
    QFont f = cont->font();
    if (points > 0) f.setPointSizeF(points);
    cont->setFont(f);
}
