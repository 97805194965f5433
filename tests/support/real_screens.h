#pragma once
// For tests that run the real navigator: the screens come and go as in the
// program, on the fakes of test_program.
#include "app/navigation.h"
#include "core/record_file.h"
#include "support/fakes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Deferred deletes of closed screens happen now, as the event loop would.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The one screen of this kind on show; none when there is none or more than one.
template <typename Form>
Form* shown_screen()
{
    Form* found = nullptr;
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(w); f && f->isVisible()) {
            found = f;
            ++count;
        }
    return count == 1 ? found : nullptr;
}

// The number of results a score file says it holds; -1 when it cannot be read.
inline int16_t rows_in(const QString& path)
{
    record_reader r;
    if (r.open(path) != file_error::none) return -1;
    int16_t n = -1;
    if (r.read(n) != file_error::none) return -1;
    return n;
}

// The pupil's pause before the next screen is built ahead, shortened for the tests
// (still long enough that a click right after a screen opens comes before it).
inline constexpr std::chrono::milliseconds real_settle_delay{100};

// A whole program on fakes whose screens are the real ones.
struct real_program {
    test_program prog;
    screen_navigator nav;
    program app{prog.st, prog.folder(), prog.app.plat, nav};
    real_program()
    {
        app.pause = std::chrono::milliseconds(0);
        nav.settle_delay = real_settle_delay;
        nav.app = &app;
    }
    ~real_program()
    {
        nav.end_run();
        for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
        settle();
    }
};
