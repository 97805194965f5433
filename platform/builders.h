#pragma once
// The controls every screen is made of, built one way: named as the form names
// them (tests, accessibility and screenshots speak the same names), with the
// look helpers' exact colours and real bold.
#include "fonts.h"

#include <QAction>
#include <QColor>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <Qt>
#include <initializer_list>

class QLabel;
class QMenuBar;
class QPushButton;
class QWidget;

// A face by its design name on a control; points 0 leaves the size to be set later.
void set_face(QWidget* w, const QString& family, double points = 0, bool bold = false);

// A push button in the platform's own look.
QPushButton* named_button(QWidget* parent, const char* name, const QString& caption);

// A push button in exactly `back`.
QPushButton* coloured_button(QWidget* parent, const char* name, const QString& caption, const QColor& back,
                         const QColor& text = Qt::black);

// An option drawn as a push button: checkable, sunk in while chosen.
QPushButton* option_button(QWidget* parent, const char* name, const QString& caption, const QColor& back,
                         const QColor& text = Qt::black);

// A label with its text and alignment (none given: the label's own).
QLabel* named_label(QWidget* parent, const char* name, const QString& text = QString(),
                   Qt::Alignment align = Qt::Alignment());

QMenu* named_menu(QMenuBar* bar, const char* name, const QString& caption);
QAction* named_item(QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& shortcut = QKeySequence());

// One row of a menu's table: the member that keeps the item, its name, its
// caption and the form's handler it runs; a row without a name is a separator.
template <typename Form>
struct item_row {
    QAction* Form::*member = nullptr;
    const char* name = nullptr;
    const char16_t* caption = nullptr;
    void (Form::*run)() = nullptr;
    QKeySequence shortcut = QKeySequence();
};

// The menu's items in the table's order, each wired to its handler.
template <typename Form>
void fill_menu(Form* form, QMenu* menu, std::initializer_list<item_row<Form>> rows)
{
    for (const item_row<Form>& r : rows) {
        if (!r.name) {
            menu->addSeparator();
            continue;
        }
        QAction* a = named_item(menu, r.name, QString::fromUtf16(r.caption), r.shortcut);
        if (r.member) form->*r.member = a;
        if (r.run) QObject::connect(a, &QAction::triggered, form, r.run);
    }
}

// One row of a table of push buttons: the member that keeps it, where it sits,
// its name and caption, its ground (none: the platform's look), its tip and the
// form's handler for a click, its text colour and face (points 0: the size is
// set later); an option row stays sunk in while chosen.
template <typename Form>
struct button_row {
    QPushButton* Form::*member = nullptr;
    QWidget* parent = nullptr;
    const char* name = nullptr;
    const char16_t* caption = nullptr;
    QColor back = QColor();
    const char16_t* tip = nullptr;
    void (Form::*run)() = nullptr;
    QColor text = Qt::black;
    const QString* face = nullptr;
    double points = 0;
    bool bold = false;
    bool option = false;
};

QPushButton* button_from_row(QWidget* parent, const char* name, const char16_t* caption, const QColor& back,
                             const char16_t* tip, const QColor& text, const QString* face, double points,
                             bool bold, bool option);

// The table's buttons in its order (which is also the order they are drawn in).
template <typename Form>
void fill_buttons(Form* form, std::initializer_list<button_row<Form>> rows)
{
    for (const button_row<Form>& r : rows) {
        QPushButton* b = button_from_row(r.parent, r.name, r.caption, r.back, r.tip, r.text, r.face, r.points, r.bold,
                                         r.option);
        if (r.member) form->*r.member = b;
        if (r.run) QObject::connect(b, &QPushButton::clicked, form, r.run);
    }
}

// One row of a table of labels: the member that keeps it, where it sits, its
// name, text and alignment (none: the label's own), its text colour and ground
// (none: the label's own) and its face (points 0: the size is set later).
template <typename Form>
struct label_row {
    QLabel* Form::*member = nullptr;
    QWidget* parent = nullptr;
    const char* name = nullptr;
    const char16_t* text = nullptr;
    Qt::Alignment align = Qt::Alignment();
    QColor colour = QColor();
    QColor ground = QColor();
    const QString* face = nullptr;
    double points = 0;
    bool bold = false;
};

QLabel* label_from_row(QWidget* parent, const char* name, const char16_t* text, Qt::Alignment align,
                       const QColor& colour, const QColor& ground, const QString* face, double points, bool bold);

// The table's labels in its order.
template <typename Form>
void fill_labels(Form* form, std::initializer_list<label_row<Form>> rows)
{
    for (const label_row<Form>& r : rows) {
        QLabel* l = label_from_row(r.parent, r.name, r.text, r.align, r.colour, r.ground, r.face, r.points, r.bold);
        if (r.member) form->*r.member = l;
    }
}

// A control's place in its form's design units.
struct design_place {
    QWidget* control;
    float left, top, width, height;
};

// Each control at its design place times the form's factor, through set_cont;
// `left_margin` pixels are added to every left edge.
void place_scaled(float bairitu, std::initializer_list<design_place> places, int left_margin = 0);
// ... and for a window that keeps its design size.
inline void place_at_design_size(std::initializer_list<design_place> places) { place_scaled(1.0f, places); }
