#pragma once
// The frame a window manager puts around a top-level window, asked for before
// the window is mapped, so that a window can be sized by its outside.
#include <QMargins>

class QWidget;

// Left, top, right and bottom in device-independent pixels. Nothing when no
// window manager runs (or it cannot tell in time), on platforms other than X11,
// and offscreen. Creates the window's native handle when it has none yet.
QMargins window_manager_frame(QWidget* window, int wait_ms = 250);
