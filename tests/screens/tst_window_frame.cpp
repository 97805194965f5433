// Under a window manager the screens are sized by their outside: the frame
// (title bar, borders) is part of the display a full screen fills and of the
// grade table's 640 x 480. The inside that is left is what they lay out on.
#include "core/problem_set.h"
#include "cover/frmfile.h"
#include "cover/frmhyosi.h"
#include "editor/frmmondai.h"
#include "platform/qt_platform.h"
#include "platform/window_frame.h"
#include "reading/frmkanjiy1.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "results/frmtokuten.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/frmfutosa.h"
#include "writing/frmshosha.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// A display that also notes whether the window could still be resized when its
// frame was asked for: a window manager gives a resizable window a grip.
struct noting_display : fake_display {
    mutable std::vector<bool> fixed_when_asked;
    QMargins frame(QWidget* w) const override
    {
        fixed_when_asked.push_back(w->minimumSize() == w->maximumSize());
        return margins;
    }
};

struct rig {
    test_program t;
    noting_display screen;
    program app{t.st, t.folder(), platform{t.ask, t.dlg, t.snd, screen, t.rnd, t.clock}, t.nav};
    rig(QRect display, QMargins frame, bool writing)
    {
        screen.rect = display;
        screen.margins = frame;
        t.st.kakimode = writing;
        t.st.seiseki_siyou = true;
        t.st.seikai_su = 10;
        if (load_for_drill(t.st, source_path("assets/samples"), QStringLiteral("よみかき１.ka4")) != file_error::none)
            qFatal("the bundled sample set does not load");
    }
};

// Opens one screen on a rig; gives the window and, for a screen with a menu
// bar, its client area.
using opener = std::function<std::unique_ptr<QWidget>(program&)>;

template <typename Form>
std::unique_ptr<QWidget> open(program& app)
{
    auto f = std::make_unique<Form>(app);
    f->Form_Load();
    return f;
}

std::unique_ptr<QWidget> open_grade_table(program& app)
{
    auto f = std::make_unique<frmkekka>(app, nullptr);
    f->Form_Load();
    return f;
}

struct screen_kind {
    const char* name;
    opener make;
    bool writing;
    bool fixed;  // the screen's border cannot be resized
};

const screen_kind full_screens[] = {
    {"cover", open<frmhyosi>, false, true},
    {"reading", open<frmkanjiy1>, false, false},
    {"writing", open<frmshosha>, true, true},
    {"score", open<frmtokuten>, false, true},
};

// Every named control's place in its window (not in a window of its own), in window pixels.
QMap<QString, QRect> placed_controls(QWidget* form)
{
    QMap<QString, QRect> out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->window() != form || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.insert(w->objectName(), QRect(w->mapTo(form, QPoint(0, 0)), w->size()));
    }
    return out;
}

QRect client_of(QWidget* form)
{
    if (auto* m = qobject_cast<QMainWindow*>(form)) return m->centralWidget()->geometry();
    return form->rect();
}

}  // namespace

class tst_window_frame : public QObject {
    Q_OBJECT
private slots:
    void full_screens_fill_the_display_with_their_frame_data();
    void full_screens_fill_the_display_with_their_frame();
    void grade_table_is_640_by_480_outside_data();
    void grade_table_is_640_by_480_outside();
    void iconified_windows_come_back_data();
    void iconified_windows_come_back();
    void message_boxes_come_back();
};

void tst_window_frame::full_screens_fill_the_display_with_their_frame_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("display");
    QTest::addColumn<QMargins>("frame");
    const QMargins frames[] = {QMargins(1, 20, 1, 1), QMargins(4, 30, 4, 5), QMargins()};
    const QRect displays[] = {QRect(0, 0, 800, 600), QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080)};
    for (int k = 0; k < int(std::size(full_screens)); ++k)
        for (const QRect& d : displays)
            for (const QMargins& m : frames)
                QTest::addRow("%s %dx%d frame %d,%d,%d,%d", full_screens[k].name, d.width(), d.height(), m.left(),
                              m.top(), m.right(), m.bottom())
                    << k << d << m;
}

void tst_window_frame::full_screens_fill_the_display_with_their_frame()
{
    QFETCH(int, kind);
    QFETCH(QRect, display);
    QFETCH(QMargins, frame);
    const screen_kind& s = full_screens[kind];

    rig framed(display, frame, s.writing);
    const std::unique_ptr<QWidget> f = s.make(framed.app);
    // the outside is the display, the title bar and close box on it
    QCOMPARE(f->geometry().marginsAdded(frame), display);
    // asked first for the screen itself (the score screen then asks for its hidden grade table)
    QVERIFY(!framed.screen.fixed_when_asked.empty());
    QCOMPARE(framed.screen.fixed_when_asked.front(), s.fixed);
    QCOMPARE(f->minimumSize() == f->maximumSize(), s.fixed);
    // every control lies in the client area that is left
    const QRect client = client_of(f.get());
    QVERIFY(client.height() <= display.height() - frame.top() - frame.bottom());
    const QMap<QString, QRect> got = placed_controls(f.get());
    for (const char* name : {"cmdok", "cmdseiseki", "cmdsiyosya", "cmdmondai", "picboard", "cmdtasikame", "cmdkesu",
                             "cmdmodoru", "cmdtugi", "cmdrensyu", "cmdmaru", "cmdbatu", "pictool", "Command3",
                             "Command1", "Command2", "cmdkekka", "picten"}) {
        if (!got.contains(name)) continue;
        const QRect g = got[name].translated(-client.topLeft());
        QVERIFY2(QRect(QPoint(0, 0), client.size()).contains(g),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside the client %6x%7")
                                .arg(name).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                                .arg(client.width()).arg(client.height())));
    }
    // laid out on what is left inside the frame: as on a frameless display of that size
    rig bare(QRect(QPoint(0, 0), display.marginsRemoved(frame).size()), QMargins(), s.writing);
    const std::unique_ptr<QWidget> g = s.make(bare.app);
    QCOMPARE(g->size(), f->size());
    QCOMPARE(placed_controls(f.get()), placed_controls(g.get()));
}

void tst_window_frame::grade_table_is_640_by_480_outside_data()
{
    QTest::addColumn<QRect>("display");
    QTest::addColumn<QMargins>("frame");
    QTest::addRow("800x600 no frame") << QRect(0, 0, 800, 600) << QMargins();
    QTest::addRow("800x600 thin frame") << QRect(0, 0, 800, 600) << QMargins(1, 20, 1, 1);
    QTest::addRow("1920x1080 thick frame") << QRect(0, 0, 1920, 1080) << QMargins(4, 30, 4, 5);
}

void tst_window_frame::grade_table_is_640_by_480_outside()
{
    QFETCH(QRect, display);
    QFETCH(QMargins, frame);
    rig r(display, frame, false);
    const std::unique_ptr<QWidget> f = open_grade_table(r.app);
    const QRect outer = f->geometry().marginsAdded(frame);
    QCOMPARE(outer.size(), QSize(640, 480));
    QCOMPARE(outer.topLeft(), QPoint((display.width() - 640) / 2, (display.height() - 480) / 2));
    QCOMPARE(r.screen.fixed_when_asked, std::vector<bool>{true});
    QCOMPARE(f->minimumSize(), f->size());
    QCOMPARE(f->maximumSize(), f->size());
    // the controls keep their pixel places below the menu bar, and the lowest
    // row (けす, OK: design bottom 390) stays inside
    auto* bar = f->findChild<QMenuBar*>();
    QVERIFY(bar);
    const QWidget* client = f->findChild<QWidget*>(QStringLiteral("client"));
    QVERIFY(client);
    QCOMPARE(client->geometry(), QRect(0, bar->height(), f->width(), f->height() - bar->height()));
    for (const char* name : {"cmdok", "cmdkesu", "Grid1"}) {
        const QWidget* w = f->findChild<QWidget*>(name);
        QVERIFY(w);
        QVERIFY2(client->rect().contains(w->geometry()), name);
    }
    QCOMPARE(f->findChild<QWidget*>(QStringLiteral("cmdok"))->geometry(), QRect(400, 350, 100, 40));
}

namespace {

template <typename Form>
std::unique_ptr<QWidget> open_with_parent(program& app)
{
    auto f = std::make_unique<Form>(app, nullptr);
    f->Form_Load();
    return f;
}

struct window_kind {
    const char* name;
    opener make;
    bool writing;
};

const window_kind all_windows[] = {
    {"cover", open<frmhyosi>, false},
    {"reading", open<frmkanjiy1>, false},
    {"writing", open<frmshosha>, true},
    {"score", open<frmtokuten>, false},
    {"grade table", open_grade_table, false},
    {"learners", open_with_parent<frmsiyousya>, false},
    {"editor", open<frmmondai>, false},
    {"folder chooser", open_with_parent<frmfile>, false},
    {"width chooser", open_with_parent<frmfutosa>, false},
};

// A window manager that iconifies or maximises a window tells it so, as this
// does; the window is showing, not minimised and at its place again at once.
void comes_back(QWidget* w, Qt::WindowState lost)
{
    const QRect was = w->geometry();
    w->setWindowState(lost);
    QVERIFY(w->windowState() & lost);
    QTRY_VERIFY_WITH_TIMEOUT(!(w->windowState() & lost), 500);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isMinimized());
    QCOMPARE(w->geometry(), was);
    QVERIFY(w->windowHandle()->isExposed());
}

}  // namespace

void tst_window_frame::iconified_windows_come_back_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lost");
    for (int k = 0; k < int(std::size(all_windows)); ++k) {
        QTest::addRow("%s minimised", all_windows[k].name) << k << int(Qt::WindowMinimized);
        QTest::addRow("%s maximised", all_windows[k].name) << k << int(Qt::WindowMaximized);
    }
}

void tst_window_frame::iconified_windows_come_back()
{
    QFETCH(int, kind);
    QFETCH(int, lost);
    rig r(QRect(0, 0, 1024, 768), QMargins(), all_windows[kind].writing);
    const std::unique_ptr<QWidget> f = all_windows[kind].make(r.app);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    comes_back(f.get(), Qt::WindowState(lost));
    // and again: it is kept for as long as it lives
    comes_back(f.get(), Qt::WindowMinimized);
}

void tst_window_frame::message_boxes_come_back()
{
    qt_prompts ask;
    QPointer<QMessageBox> box;
    bool minimised = false, came_back = false;
    QTimer::singleShot(0, this, [&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        box->setWindowState(Qt::WindowMinimized);
        minimised = box->isMinimized();
    });
    // looked at half a second later, and closed whatever it shows
    QTimer::singleShot(500, this, [&] {
        if (!box) return;
        came_back = box->isVisible() && !box->isMinimized();
        box->accept();
    });
    ask.message(nullptr, QStringLiteral("ここで保存場所を変更すると、"), QStringLiteral("保存場所の変更について"),
                buttons::ok);
    QVERIFY(minimised);
    QVERIFY(came_back);
}

FUDEMARU_TEST_MAIN(tst_window_frame)
#include "tst_window_frame.moc"
