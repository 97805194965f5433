/*
 * Makes and names the controls the screens are built from, gives them faces, colours and places,
 * and sets up their windows. The row_build functions do the untyped part of the table templates in
 * builders.h, which then store the pointer in the form and connect its handler. Nothing is kept
 * here between calls: a control belongs to its Qt parent and is found again by its object name, so
 * a name has to be unique among that parent's direct children.
 */
#include "builders.h"

#include "layout.h"
#include "look.h"
#include "window_frame.h"

#include "core/scaling.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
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

QLabel* named_label(QWidget* parent, const char* name, const QString& text, Qt::Alignment align)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // An alignment of zero counts as none given and leaves QLabel's own.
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

// The margin is added after scaling, so it is in real pixels: left 10 at factor 1.5 with a margin
// of 8 gives 23. Note that set_cont takes width and height before left and top.
void place_scaled(float bairitu, std::initializer_list<design_place> places, int left_margin)
{
    for (const design_place& d : places)
        set_cont(d.control, scaled(d.width, bairitu), scaled(d.height, bairitu),
                 static_cast<int16_t>(left_margin + scaled(d.left, bairitu)), scaled(d.top, bairitu));
}

// Searches direct children only, so a like-named widget deeper down is not picked up. A missing
// name ends the program: place_rows and size_rows must run after fill_controls and with the same
// parent.
QWidget* row_build::made(QWidget* parent, const char* name)
{
    QWidget* w = parent->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!w) qFatal("no control %s on its form", name);
    return w;
}

void row_build::place(QWidget* control, const design_rect& at, float bairitu, int left_margin)
{
    place_scaled(bairitu, {{control, at.left, at.top, at.width, at.height}}, left_margin);
}

QAction* named_bar_item(QMenuBar* bar, const char* name, const QString& caption)
{
    QAction* a = bar->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

namespace {
QString words(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

void apply_face(QWidget* w, const face_choice& face)
{
    // No family leaves the control's font alone, even if the row gives points or bold.
    if (face.family) set_face(w, *face.family, face.points, face.bold);
}
}

namespace row_build {

QPushButton* button(QWidget* parent, const char* name, const char16_t* caption, const QColor& back,
                    const char16_t* tip, const face_choice& face, const QColor& text, button_kind kind)
{
    // `option` takes effect only with a valid `back`; without a colour the button is the
    // platform's plain one and not checkable. The text colour, too, is used only by the option and
    // coloured kinds.
    QPushButton* b = !back.isValid() || kind == tinted ? named_button(parent, name, words(caption))
                     : kind == option                ? option_button(parent, name, words(caption), back, text)
                                                     : coloured_button(parent, name, words(caption), back, text);
    if (kind == tinted && back.isValid()) set_ground(b, back);
    if (tip) b->setToolTip(QString::fromUtf16(tip));
    apply_face(b, face);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const char16_t* text, const face_choice& face, Qt::Alignment align,
              const QColor& colour, const QColor& ground)
{
    QLabel* l = named_label(parent, name, words(text), align);
    apply_face(l, face);
    if (colour.isValid()) set_text_colour(l, colour);
    if (ground.isValid()) set_ground(l, ground);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, const char16_t* said, const face_choice& face, const char16_t* tip,
               bool frame, Qt::InputMethodHints hints, QObject* filter)
{
    auto* t = new QLineEdit(parent);
    // The invalid colour leaves the box on its own ground.
    widget(t, name, said, face, QColor());
    if (tip) t->setToolTip(QString::fromUtf16(tip));
    if (!frame) t->setFrame(false);
    if (hints != Qt::ImhNone) t->setInputMethodHints(hints);
    // The filter sees the box's events before the box does; it is not owned, only called.
    if (filter) t->installEventFilter(filter);
    return t;
}

QListWidget* list(QWidget* parent, const char* name, const char16_t* said, const face_choice& face)
{
    auto* l = new QListWidget(parent);
    widget(l, name, said, face, QColor());
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

void widget(QWidget* w, const char* name, const char16_t* said, const face_choice& face, const QColor& ground)
{
    w->setObjectName(QString::fromLatin1(name));
    if (said) w->setAccessibleName(words(said));
    apply_face(w, face);
    if (ground.isValid()) set_ground(w, ground);
}

}

// Links neighbours pair by pair: a, b, c becomes (a, b) and then (b, c). The pairs have to be set
// in this order, as each call places its second widget after its first. An empty or single-item
// list changes nothing.
void chain_tabs(std::initializer_list<QWidget*> order)
{
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Ids are given explicitly from 0, since QButtonGroup would otherwise hand out negative ones. The
// group belongs to `owner` but does not own the buttons, which must be checkable for the choice to
// be exclusive.
QButtonGroup* exclusive_group(QObject* owner, std::initializer_list<QAbstractButton*> options)
{
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    int id = 0;
    for (QAbstractButton* b : options) group->addButton(b, id++);
    return group;
}

void set_up_window(QWidget* window, const window_setup& setup)
{
    if (setup.name) window->setObjectName(QString::fromLatin1(setup.name));
    if (setup.title) window->setWindowTitle(QString::fromUtf16(setup.title));
    // Qt hides a window whose flags change, so this belongs before the window is shown.
    if (setup.flags) window->setWindowFlags(setup.flags);
    // none of the screens has a task-bar entry to bring it back by
    if (window->isWindow()) keep_in_view(window);
    // after the flags: making a window a tool window clears it
    if (setup.quits) window->setAttribute(Qt::WA_QuitOnClose, true);
    if (setup.ground.isValid()) {
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, setup.ground);
        window->setPalette(pal);
    }
}

QWidget* client_area(QWidget* form, const QColor& ground)
{
    auto* client = new QWidget(form);
    client->setObjectName(QStringLiteral("client"));
    if (ground.isValid()) {
        QPalette pal = client->palette();
        pal.setColor(QPalette::Window, ground);
        client->setPalette(pal);
        // A child widget does not fill its background by itself; without this the palette's colour
        // would not appear.
        client->setAutoFillBackground(true);
    }
    // A main window takes the client over and lays it out; on any other form its geometry has to
    // be set, as fit_under_bar does.
    if (auto* main = qobject_cast<QMainWindow*>(form)) main->setCentralWidget(client);
    return client;
}

// The bar's height is taken out of `inside`, not added to it: with 400 by 300 and a bar 22 high,
// the client starts at 22 and is 278 high. Call it once the menus are filled, because the bar's
// size hint depends on them.
void fit_under_bar(QWidget* form, QMenuBar* bar, QWidget* client, QSize inside)
{
    const int height = bar->sizeHint().height();
    bar->setGeometry(0, 0, inside.width(), height);
    client->setGeometry(0, height, inside.width(), inside.height() - height);
    form->setFixedSize(inside);
}
