#include "layout.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

void set_cont(QWidget* cont, int16_t co_width, int16_t co_height, int16_t co_left, int16_t co_top)
{
    cont->setGeometry(co_left, co_top, co_width, co_height);
}

QSize fill_display(QMainWindow* form, const display& screen)
{
    const QRect r = screen.geometry();
    form->setGeometry(QRect(r.topLeft(), r.size()));
    int menu = 0;
    if (QMenuBar* bar = form->menuBar(); bar && !bar->actions().isEmpty())
        menu = bar->sizeHint().height();
    if (QWidget* c = form->centralWidget()) c->resize(r.width(), r.height() - menu);
    return {r.width(), r.height() - menu};
}

QSize fill_display(QWidget* form, const display& screen)
{
    const QRect r = screen.geometry();
    form->setGeometry(QRect(r.topLeft(), r.size()));
    return r.size();
}

void centre(QWidget* form, const display& screen)
{
    const QRect r = screen.geometry();
    form->move(r.x() + (r.width() - form->width()) / 2, r.y() + (r.height() - form->height()) / 2);
}

void set_font_size(QWidget* cont, double points)
{
    QFont f = cont->font();
    if (points > 0) f.setPointSizeF(points);
    cont->setFont(f);
}
