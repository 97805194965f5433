#include "navigation.h"

#include "cover/frmfile.h"
#include "cover/frmhyosi.h"
#include "editor/frmmondai.h"
#include "reading/frmkanjiy1.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "results/frmtokuten.h"
#include "writing/frmfutosa.h"
#include "writing/frmshosha.h"

#include "platform/layout.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

namespace {
// Runs `then` once the window has been painted and the pupil has had a moment
// to look at it: nothing the pupil waits for is slowed by work done ahead.
void when_settled(std::chrono::milliseconds delay, QWidget* window, std::function<void()> then)
{
    struct watch : QObject {
        std::chrono::milliseconds delay;
        std::function<void()> then;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                o->removeEventFilter(this);
                QTimer::singleShot(delay, this, [this] {
                    then();
                    deleteLater();
                });
            }
            return false;
        }
    };
    auto* w = new watch;
    w->delay = delay;
    w->then = std::move(then);
    w->setParent(window);  // gone with the window, and its pending call with it
    window->installEventFilter(w);
}

template <typename Form>
void run_modal(program& app, QWidget* parent)
{
    Form f(app, parent);
    f.Form_Load();
    f.exec();
}
}

template <typename Act>
void screen_navigator::with_drill_form(drill_kind kind, Act act)
{
    switch (kind) {
    case drill_kind::reading: act(static_cast<frmkanjiy1*>(nullptr)); break;
    case drill_kind::writing: act(static_cast<frmshosha*>(nullptr)); break;
    case drill_kind::unknown: break;
    }
}

void screen_navigator::build_spare_drill(drill_kind kind)
{
    with_drill_form(kind, [this](auto* form) { build_spare<std::remove_pointer_t<decltype(form)>>(); });
}

screen_navigator::screen_navigator()
{
    chosen.setSingleShot(true);
    QObject::connect(&chosen, &QTimer::timeout, [this] {
        build_spare_drill(kind_of(app->st));
    });
}

template <typename Form>
QWidget* screen_navigator::open()
{
    chosen.stop();
    Form* f = qobject_cast<Form*>(spare.data());
    if (f)
        spare = nullptr;
    else {
        drop_spare();
        f = new Form(*app);
        f->setAttribute(Qt::WA_DeleteOnClose);
    }
    f->Form_Load();
    f->show();
    return f;
}

template <typename Form>
void screen_navigator::build_spare()
{
    if (qobject_cast<Form*>(spare.data())) return;
    drop_spare();
    auto* f = new Form(*app);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->place_on_display();
    prepare_surface(f);
    spare = f;
}

void screen_navigator::drop_spare()
{
    delete spare.data();
    spare = nullptr;
}

// opening a screen frees a spare of another kind
void screen_navigator::open_cover() { open<frmhyosi>(); }

void screen_navigator::open_drill(drill_kind kind)
{
    with_drill_form(kind, [this](auto* form) {
        // every drill ends on the score screen
        when_settled(settle_delay, open<std::remove_pointer_t<decltype(form)>>(), [this] { build_spare<frmtokuten>(); });
    });
}

void screen_navigator::open_score()
{
    // "もういちどする" is the likeliest next step
    when_settled(settle_delay, open<frmtokuten>(), [this] {
        build_spare_drill(kind_of(app->st));
    });
}

void screen_navigator::open_editor() { open<frmmondai>(); }

void screen_navigator::run_learners(QWidget* parent) { run_modal<frmsiyousya>(*app, parent); }
void screen_navigator::run_grade_table(QWidget* parent) { run_modal<frmkekka>(*app, parent); }
void screen_navigator::run_folder_chooser(QWidget* parent) { run_modal<frmfile>(*app, parent); }
void screen_navigator::run_line_width(QWidget* parent) { run_modal<frmfutosa>(*app, parent); }

std::unique_ptr<QDialog> screen_navigator::load_score_table(QWidget* parent, score_book& kiroku)
{
    return ::load_score_table(*app, kiroku, parent);
}

void screen_navigator::drill_may_start()
{
    // built afresh once the choosing is over: the kind of drill or the
    // recognizer switch may have changed what it must be
    drop_spare();
    chosen.start(settle_delay);
}

void screen_navigator::end_run()
{
    chosen.stop();
    drop_spare();
    // no screen runs its closing steps: the event loop simply stops
    QApplication::exit(0);
}
