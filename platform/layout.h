#pragma once
// Placing controls: fill the display, centre a small window, set_cont.
#include "platform.h"

#include <QSize>
#include <cstdint>

class QWidget;
class QMainWindow;

void set_cont(QWidget* cont, int16_t co_width, int16_t co_height, int16_t co_left, int16_t co_top);

// Whether the user may resize the window: a window manager frames the two kinds
// differently (a resize handle), so it must be known before the frame is asked for.
enum class border { sizable, fixed };

// Left/top 0 and the display's size as the window's outer size, frame of a
// window manager included; then returns the client area (below the menu bar)
// as measured. Sets the geometry itself: without a window manager
// showFullScreen does nothing.
QSize fill_display(QMainWindow* form, const display& screen, border kind = border::sizable);
QSize fill_display(QWidget* form, const display& screen, border kind = border::sizable);

// Makes a hidden window's native surface and its backing store at its present
// size, pages and all, so that its first showing only paints.
void prepare_surface(QWidget* window);

// Gives the window this outer size, frame included, centred; returns its inside.
QSize centre_outer(QWidget* form, const display& screen, QSize outer, border kind = border::sizable);

// Keeps the window's inside (and its size limits) and centres it, frame included.
void centre(QWidget* form, const display& screen);

// Point size in real numbers: the platform picks the nearest size it has.
void set_font_size(QWidget* cont, double points);
