#pragma once
// The controls every screen is made of, built one way: named as the form names
// them (tests, accessibility and screenshots speak the same names), with the
// look helpers' exact colours and real bold.
#include "fonts.h"
#include "layout.h"

#include <QAction>
#include <QColor>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <Qt>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <variant>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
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
// An item on the bar itself, outside any menu.
QAction* named_bar_item(QMenuBar* bar, const char* name, const QString& caption);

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

// ---- Forms built from tables of static data ----
//
// A form's tables live in a struct nested in the form (so they may name its
// private members), derived from rows_of<Form> for the row kinds:
//
//     struct frmx::tables : rows_of<frmx> {
//         static inline const row controls[] = {
//             {label{&self::Label1, "Label1", u"…", {&design_face::pgothic}}, {10, 10, 200, 30}, 12},
//             {button{&self::cmdok, "cmdok", u"OK", QColor(0, 255, 0), nullptr, &self::cmdok_Click},
//              {10, 50, 100, 40}, 16},
//         };
//     };
//
// (each control with its design rectangle and face size); the constructor calls
// fill_controls(this, client, tables::controls), set_form place_rows(client,
// tables::controls, bairitu) and set_font size_rows(...) alike. Controls are
// made in the table's order, which is also the order they are drawn in where
// they overlap, and the order Tab takes where no chain is set.

// A design face in a row: none leaves the control's own; points 0 leave the
// size to be set later.
struct face_choice {
    const QString* family = nullptr;
    double points = 0;
    bool bold = false;
};

// A control's place on its form's design drawing, in design units; none (no
// size) leaves it to be placed by hand.
struct design_rect {
    float left = 0, top = 0, width = 0, height = 0;
    constexpr bool none() const { return width == 0 && height == 0; }
};

// What the table rows' builders share, out of line.
namespace row_build {
// A button pushed once, an option that stays sunk in while chosen, or a
// button in the platform's own look on a ground of `back`.
enum button_kind : unsigned char { push, option, tinted };
// The control a row made on `parent`, by its name.
QWidget* made(QWidget* parent, const char* name);
// Through set_cont, as place_scaled does.
void place(QWidget* control, const design_rect& at, float bairitu, int left_margin);
QPushButton* button(QWidget* parent, const char* name, const char16_t* caption, const QColor& back,
                    const char16_t* tip, const face_choice& face, const QColor& text, button_kind kind);
QLabel* label(QWidget* parent, const char* name, const char16_t* text, const face_choice& face, Qt::Alignment align,
              const QColor& colour, const QColor& ground);
QLineEdit* box(QWidget* parent, const char* name, const char16_t* said, const face_choice& face, const char16_t* tip,
               bool frame, Qt::InputMethodHints hints, QObject* filter);
QListWidget* list(QWidget* parent, const char* name, const char16_t* said, const face_choice& face);
void widget(QWidget* w, const char* name, const char16_t* said, const face_choice& face, const QColor& ground);
}

// `Place` and `Points` are how a row gives its control's place and face size:
// design units by default; a form whose geometry is computed names the
// layout's fields instead.
template <typename Form, typename Place = design_rect, typename Points = double>
struct rows_of {
    using self = Form;

    using button_kind = row_build::button_kind;
    static constexpr button_kind push = row_build::push, option = row_build::option, tinted = row_build::tinted;
    // A box's frame, and whether the form's eventFilter sees its keys first.
    enum box_option : unsigned { plain = 0, frameless = 1, keys_to_form = 2 };

    // A push button: its ground (none: the platform's look), tip, the form's
    // handler for a click, face, text colour and kind.
    struct button {
        QPushButton* Form::*member = nullptr;
        const char* name = nullptr;
        const char16_t* caption = nullptr;
        QColor back = QColor();
        const char16_t* tip = nullptr;
        void (Form::*run)() = nullptr;
        face_choice face = {};
        QColor text = Qt::black;
        button_kind kind = push;
        void build(Form* form, QWidget* parent) const
        {
            QPushButton* b = row_build::button(parent, name, caption, back, tip, face, text, kind);
            if (member) form->*member = b;
            if (run) QObject::connect(b, &QPushButton::clicked, form, run);
        }
    };

    // A label: its text, face, alignment (none: the label's own), text colour
    // and ground (none: the label's own).
    struct label {
        QLabel* Form::*member = nullptr;
        const char* name = nullptr;
        const char16_t* text = nullptr;
        face_choice face = {};
        Qt::Alignment align = Qt::Alignment();
        QColor colour = QColor();
        QColor ground = QColor();
        void build(Form* form, QWidget* parent) const
        {
            QLabel* l = row_build::label(parent, name, text, face, align, colour, ground);
            if (member) form->*member = l;
        }
    };

    // A one-line box: what a screen reader calls it, its face and tip, what an
    // input method should offer first, and its box_options.
    struct box {
        QLineEdit* Form::*member = nullptr;
        const char* name = nullptr;
        const char16_t* said = nullptr;
        face_choice face = {};
        const char16_t* tip = nullptr;
        Qt::InputMethodHints hints = Qt::ImhNone;
        unsigned options = plain;
        void build(Form* form, QWidget* parent) const
        {
            form->*member = row_build::box(parent, name, said, face, tip, !(options & frameless), hints,
                                           options & keys_to_form ? form : nullptr);
        }
    };

    // A list of one choice at a time.
    struct list {
        QListWidget* Form::*member = nullptr;
        const char* name = nullptr;
        const char16_t* said = nullptr;
        face_choice face = {};
        void build(Form* form, QWidget* parent) const
        {
            form->*member = row_build::list(parent, name, said, face);
        }
    };

    // Any other control: `make` builds it into its member (make<&self::x> for a
    // class built from its parent alone), then the name, what a screen reader
    // calls it, its face and ground (none: its own).
    struct widget {
        QWidget* (*make)(Form& form, QWidget* parent) = nullptr;
        const char* name = nullptr;
        const char16_t* said = nullptr;
        face_choice face = {};
        QColor ground = QColor();
        void build(Form* form, QWidget* parent) const { row_build::widget(make(*form, parent), name, said, face, ground); }
    };

    template <auto member>
    static QWidget* make(Form& form, QWidget* parent)
    {
        using made = std::remove_pointer_t<std::remove_reference_t<decltype(form.*member)>>;
        return form.*member = new made(parent);
    }

    using control = std::variant<button, label, box, list, widget>;

    // A control with its place and its face's design size (times the form's
    // factor; a face's own points are a size that does not scale): the form's
    // set_form and set_font go through these. None and 0 leave them to the form.
    struct row {
        control what;
        Place at = {};
        Points points = {};
        const char* name() const
        {
            return std::visit([](const auto& c) { return c.name; }, what);
        }
        QWidget* made_on(QWidget* parent) const { return row_build::made(parent, name()); }
    };

    using item = item_row<Form>;

    // One menu of the bar with its items; a row without items is an item of
    // the bar itself, kept in `action` and running `run`.
    struct menu {
        QMenu* Form::*member = nullptr;
        const char* name = nullptr;
        const char16_t* caption = nullptr;
        std::initializer_list<item> items = {};
        QAction* Form::*action = nullptr;
        void (Form::*run)() = nullptr;
    };
};

namespace row_build {
template <typename... Kinds>
const std::variant<Kinds...>& control_of(const std::variant<Kinds...>& c)
{
    return c;
}
template <typename Row>
auto control_of(const Row& r) -> decltype((r.what))
{
    return r.what;
}
}

// The rows' controls on `parent`, in the table's order.
template <typename Form, typename Rows>
void fill_controls(Form* form, QWidget* parent, const Rows& rows)
{
    for (const auto& r : rows)
        std::visit([&](const auto& row) { row.build(form, parent); }, row_build::control_of(r));
}

// Each row's control at its design place times the form's factor, through
// set_cont, in the table's order; `left_margin` pixels are added to every left edge.
template <typename Rows>
void place_rows(QWidget* parent, const Rows& rows, float bairitu, int left_margin = 0)
{
    for (const auto& r : rows)
        if (!r.at.none()) row_build::place(r.made_on(parent), r.at, bairitu, left_margin);
}

// ... and for a window that keeps its design size.
template <typename Rows>
void place_at_design_size(QWidget* parent, const Rows& rows)
{
    place_rows(parent, rows, 1.0f);
}

// Each row's face at its design size times the factor, the product taken in
// the rows' own precision.
template <typename Rows>
void size_rows(QWidget* parent, const Rows& rows, float bairitu)
{
    for (const auto& r : rows) {
        using points = std::remove_cv_t<decltype(r.points)>;
        if (r.points > 0) set_font_size(r.made_on(parent), double(r.points * static_cast<points>(bairitu)));
    }
}

// The bar's menus and items in the table's order, each item wired to its handler.
template <typename Form, typename Rows>
void fill_bar(Form* form, QMenuBar* bar, const Rows& menus)
{
    for (const auto& m : menus) {
        if (m.items.size() == 0) {
            QAction* a = named_bar_item(bar, m.name, QString::fromUtf16(m.caption));
            if (m.action) form->*m.action = a;
            if (m.run) QObject::connect(a, &QAction::triggered, form, m.run);
            continue;
        }
        QMenu* menu = named_menu(bar, m.name, QString::fromUtf16(m.caption));
        if (m.member) form->*m.member = menu;
        fill_menu(form, menu, m.items);
    }
}

// A control of any class, named, with what a screen reader calls it; `args`
// come before the parent in its constructor.
template <typename T, typename... Args>
T* named(QWidget* parent, const char* name, const char16_t* said, Args&&... args)
{
    T* w = new T(std::forward<Args>(args)..., parent);
    row_build::widget(w, name, said, {}, QColor());
    return w;
}

// Tab goes from each control to the next in this order.
void chain_tabs(std::initializer_list<QWidget*> order);

// The options, one chosen at a time; their ids are their places in the list.
QButtonGroup* exclusive_group(QObject* owner, std::initializer_list<QAbstractButton*> options);

// How a top-level window is set up: its object name and title (none: left as
// they are), its frame's flags, its colour (none: the platform's), and whether
// closing it ends the run although its flags make it a tool window.
struct window_setup {
    const char* name = nullptr;
    const char16_t* title = nullptr;
    Qt::WindowFlags flags = Qt::WindowFlags();
    QColor ground = QColor();
    bool quits = false;
};
void set_up_window(QWidget* window, const window_setup& setup);

// The area the controls sit on, named "client": the central widget of a main
// window; in `ground` when one is given (the window colour only, so that boxes
// and lists on it keep their own).
QWidget* client_area(QWidget* form, const QColor& ground = QColor());

// A dialog's own menu bar across the top of `inside`, the client area below it.
void fit_under_bar(QWidget* form, QMenuBar* bar, QWidget* client, QSize inside);
