#pragma once
// The controls every screen is made of, built one way: named as the form names
// them (tests, accessibility and screenshots speak the same names), with the
// look helpers' exact colours and real bold.
#include "fonts.h"

#include <QColor>
#include <QKeySequence>
#include <QString>
#include <Qt>
#include <initializer_list>

class QAction;
class QLabel;
class QMenu;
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
