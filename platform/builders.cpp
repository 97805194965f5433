#include "builders.h"

#include "layout.h"
#include "look.h"

#include "core/scaling.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

void set_face(QWidget* w, const QString& family, double points, bool bold)
{
    w->setFont(design_font(family, points, bold));
}

QPushButton* named_button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QPushButton* coloured_button(QWidget* parent, const char* name, const QString& caption, const QColor& back,
                         const QColor& text)
{
    QPushButton* b = named_button(parent, name, caption);
    paint_back(b, back, text);
    return b;
}

QPushButton* option_button(QWidget* parent, const char* name, const QString& caption, const QColor& back,
                         const QColor& text)
{
    QPushButton* b = named_button(parent, name, caption);
    b->setCheckable(true);
    paint_option(b, back, text);
    return b;
}

QPushButton* button_from_row(QWidget* parent, const char* name, const char16_t* caption, const QColor& back,
                             const char16_t* tip, const QColor& text, const QString* face, double points,
                             bool bold, bool option)
{
    const QString words = caption ? QString::fromUtf16(caption) : QString();
    QPushButton* b = !back.isValid() ? named_button(parent, name, words)
                     : option        ? option_button(parent, name, words, back, text)
                                     : coloured_button(parent, name, words, back, text);
    if (tip) b->setToolTip(QString::fromUtf16(tip));
    if (face) set_face(b, *face, points, bold);
    return b;
}

QLabel* label_from_row(QWidget* parent, const char* name, const char16_t* text, Qt::Alignment align,
                       const QColor& colour, const QColor& ground, const QString* face, double points, bool bold)
{
    QLabel* l = named_label(parent, name, text ? QString::fromUtf16(text) : QString(), align);
    if (face) set_face(l, *face, points, bold);
    if (colour.isValid()) set_text_colour(l, colour);
    if (ground.isValid()) set_ground(l, ground);
    return l;
}

QLabel* named_label(QWidget* parent, const char* name, const QString& text, Qt::Alignment align)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (align) l->setAlignment(align);
    return l;
}

QMenu* named_menu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QAction* named_item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    return a;
}

void place_scaled(float bairitu, std::initializer_list<design_place> places, int left_margin)
{
    for (const design_place& d : places)
        set_cont(d.control, scaled(d.width, bairitu), scaled(d.height, bairitu),
                 static_cast<int16_t>(left_margin + scaled(d.left, bairitu)), scaled(d.top, bairitu));
}
