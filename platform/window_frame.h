#pragma once
// The frame a window manager puts around a top-level window, asked for before
// the window is mapped, so that a window can be sized by its outside.
#include <QMargins>

#include <cstdint>

class QWidget;

// Left, top, right and bottom in device-independent pixels. Nothing when no
// window manager runs (or it cannot tell in time), on platforms other than X11,
// and offscreen. Creates the window's native handle when it has none yet.
QMargins window_manager_frame(QWidget* window, int wait_ms = 250);

// A window that must never be lost: a pupil who iconifies a window without a
// task-bar entry has nothing left to click. Asks the window manager for no
// minimise and no maximise box (Motif hints for functions and decorations, and
// a window type a manager does not iconify), each time before the window is
// mapped; and where the manager iconifies or maximises it all the same, puts it
// back at once, shown and raised. Lives as long as the window.
void keep_in_view(QWidget* window);

// The Motif hints keep_in_view asks for: flags, functions, decorations, input
// mode, status, as the _MOTIF_WM_HINTS property holds them.
struct motif_hints {
    uint32_t flags, functions, decorations, input_mode, status;
};
motif_hints unlosable_hints(bool resizable);
