#pragma once
// Placing controls: fill the display, centre a small window, set_cont.
#include "platform.h"

#include <QSize>
#include <cstdint>

class QWidget;
class QMainWindow;

void set_cont(QWidget* cont, int16_t co_width, int16_t co_height, int16_t co_left, int16_t co_top);

// Left/top 0 and the display's size; returns the client area (below the menu
// bar) in pixels. Sets the geometry itself: without a window manager
// showFullScreen does nothing.
QSize fill_display(QMainWindow* form, const display& screen);
QSize fill_display(QWidget* form, const display& screen);

// Keeps the window's design size and centres it on the display.
void centre(QWidget* form, const display& screen);

// Point size in real numbers: the platform picks the nearest size it has.
void set_font_size(QWidget* cont, double points);
