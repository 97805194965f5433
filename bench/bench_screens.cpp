// Screen switches, interactions and file operations of the real forms, each
// timed from the action to the end of the paint that shows its result.
//
// Runs under the real platform (xcb on Xvfb in ./bench/run.sh): after the
// watched widget's paint event, a zero timer fires once the whole paint pass
// has been flushed, and a round trip to the X server makes sure the server
// has the pixels. Message boxes and dialogs are the test fakes (they would
// wait for a person); sound, display, chance and calendar are the real ones.
// For profiling: BENCH_ONLY=switches|reading|writing|files|teacher runs one group,
// BENCH_PHASES=1 prints each action's handler time beside its paint times.
#include "app/navigation.h"
#include "core/learners.h"
#include "core/problem_set.h"
#include "core/score_file.h"
#include "core/settings.h"
#include "cover/frmhyosi.h"
#include "platform/fonts.h"
#include "platform/qt_platform.h"
#include "platform/zinnia_handwriting.h"
#include "reading/frmkanjiy1.h"
#include "results/frmkekka.h"
#include "results/frmtokuten.h"
#include "support/fakes.h"
#include "support/process_memory.h"
#include "support/controls.h"
#include "writing/drawing_pad.h"
#include "writing/frmshosha.h"
#include "core/class_summary.h"
#include "core/cp932.h"
#include "core/time_zone.h"
#include "teacher/class_window.h"
#include "teacher/graph_window.h"
#include "teacher/missed_table.h"
#include "teacher/sheets_render.h"
#include "teacher/teacher_tools.h"

#include "synthetic_hand.h"
#include "table.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QTableWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <ctime>
#include <functional>

#if __has_include(<xcb/xcb.h>)
#include <QGuiApplication>
#include <xcb/xcb.h>
#define BENCH_HAVE_XCB 1
#endif
#include <tuple>

namespace {

double now_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Waits until the X server has handled everything sent so far.
void x_round_trip()
{
#ifdef BENCH_HAVE_XCB
    static xcb_connection_t* const c = [] {
        auto* x = QGuiApplication::platformName() == QLatin1String("xcb")
                      ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                      : nullptr;
        return x ? x->connection() : nullptr;
    }();
    if (c) free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#endif
}

// Lets the program settle: posted events, deferred deletes, expose events.
void settle(int ms = 5)
{
    const double until = now_ms() + ms;
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        x_round_trip();
    } while (now_ms() < until);
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {}
}

class paint_watch : public QObject {
public:
    std::function<bool(QWidget*)> match;
    bool seen = false;
    double end = 0;
    QEventLoop* loop = nullptr;

    double first_paint = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (first_paint == 0 && e->type() == QEvent::Paint) first_paint = now_ms();
        if (!seen && e->type() == QEvent::Paint && o->isWidgetType() && match(static_cast<QWidget*>(o))) {
            seen = true;
            // runs once this paint pass (every dirty widget, then the flush) is over
            QTimer::singleShot(0, this, [this] {
                x_round_trip();
                end = now_ms();
                // a modal window measured from its opening goes away again
                if (QWidget* m = QApplication::activeModalWidget()) m->close();
                if (loop) loop->quit();
            });
        }
        return false;
    }
};

// Milliseconds from the start of `action` to the end of the first paint of a
// widget that `match` accepts; negative when nothing was painted.
double time_to_paint(const std::function<bool(QWidget*)>& match, const std::function<void()>& action)
{
    paint_watch w;
    w.match = match;
    qApp->installEventFilter(&w);
    const double start = now_ms();
    action();
    if (qEnvironmentVariableIsSet("BENCH_PHASES")) std::fprintf(stderr, "handler %.2fms ", now_ms() - start);
    if (w.end == 0) {
        QEventLoop loop;
        w.loop = &loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    qApp->removeEventFilter(&w);
    if (qEnvironmentVariableIsSet("BENCH_PHASES")) std::fprintf(stderr, "first paint event %.2fms painted %.2fms\n", w.first_paint - start, w.end - start);
    return w.end == 0 ? -1 : w.end - start;
}

std::function<bool(QWidget*)> window_of(const char* cls)
{
    return [cls](QWidget* w) { return w->window()->inherits(cls); };
}

std::function<bool(QWidget*)> widget_named(const char* cls, const QString& name)
{
    return [cls, name](QWidget* w) { return w->objectName() == name && w->window()->inherits(cls); };
}

std::function<bool(QWidget*)> is(QWidget* target)
{
    return [target](QWidget* w) { return w == target; };
}

template <typename T>
T* top_level()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && !t->isHidden()) return t;
    return nullptr;
}

void close_all()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && !w->isHidden()) w->close();
    settle();
}

double time_ms(const std::function<void()>& action)
{
    const double start = now_ms();
    action();
    return now_ms() - start;
}

struct rig {
    QTemporaryDir dir;
    mkanji2 st;
    fake_prompts ask;
    fake_dialogs dlg;
    qt_sound snd;
    qt_display screen;
    clock_chance rnd;
    qt_calendar clock;
    screen_navigator nav;
    program app{st, dir.path(), platform{ask, dlg, snd, screen, rnd, clock}, nav};
    bool failed = false;

    explicit rig(const QString& from)
    {
        nav.app = &app;
        snd.module_folder = dir.path();
        app.pause = std::chrono::milliseconds(20);
        const QDir src(from);
        for (const QString& name : src.entryList(QDir::Files))
            if (name != QStringLiteral("fudemaru4")) QFile::copy(src.filePath(name), path(name));
        read_settings_file(st, app.program_folder);
        // the heavier way: the grade table is on, so the score screen records
        st.seiseki_siyou = true;
        st.oto = true;
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    void check(double ms, const char* what)
    {
        if (ms < 0) {
            std::fprintf(stderr, "no paint seen: %s\n", what);
            failed = true;
        }
    }
};

std::vector<score_row> hundred_results()
{
    std::vector<score_row> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({QStringLiteral("もりの　はなこ%1").arg(i % 10), QStringLiteral("26/12/20"),
                        QStringLiteral("４年"), QStringLiteral("よむ,よみかき１"), QStringLiteral("80点")});
    return rows;
}

QStringList hundred_names()
{
    QStringList names;
    for (int i = 0; i < 100; ++i) names << QStringLiteral("がくしゅうしゃ%1").arg(i, 3, 10, QChar(u'0'));
    return names;
}

frmhyosi* open_cover(rig& r)
{
    r.nav.open_cover();
    settle();
    auto* cover = top_level<frmhyosi>();
    auto* list = cover->findChild<QListWidget*>(QStringLiteral("File1"));
    list->setCurrentRow(0);
    return cover;
}

// The least time a pupil spends on a screen before the next click; the program
// builds the screen that comes next in that time, as it does for a real pupil.
constexpr int pupil_ms = 400;

void switches(rig& r, int reps)
{
    // 99 results before each drill: the score screen adds the 100th and
    // replaces the file (a full file would be left alone), and the grade
    // table then opens with 100 rows
    std::vector<score_row> rows = hundred_results();
    rows.pop_back();
    std::vector<double> to_reading, at_once, to_writing, to_score, again, to_editor, grade;
    for (int i = 0; i < reps; ++i) {
        score_store().save(r.path(shared_score_file_name), rows);
        frmhyosi* cover = open_cover(r);
        cover->findChild<QPushButton*>(QStringLiteral("opyomi"))->click();
        settle(pupil_ms);
        double t = time_to_paint(widget_named("frmkanjiy1", QStringLiteral("lbl1(89)")), [&] { cover->cmdok_Click(); });
        r.check(t, "reading drill");
        to_reading.push_back(t);
        settle();
        close_all();

        // the same without the pause (a double-click on the set): nothing is built ahead
        cover = open_cover(r);
        cover->findChild<QPushButton*>(QStringLiteral("opyomi"))->click();
        t = time_to_paint(widget_named("frmkanjiy1", QStringLiteral("lbl1(89)")), [&] { cover->cmdok_Click(); });
        r.check(t, "reading drill at once");
        at_once.push_back(t);
        settle();
        close_all();

        cover = open_cover(r);
        cover->findChild<QPushButton*>(QStringLiteral("opkaki"))->click();
        settle(pupil_ms);
        t = time_to_paint(window_of("frmshosha"), [&] { cover->cmdok_Click(); });
        r.check(t, "writing drill");
        to_writing.push_back(t);
        settle(pupil_ms);

        // on to the last question, then the score screen
        auto* drill = top_level<frmshosha>();
        for (int q = 0; q < 9; ++q) drill->cmdtugi_Click();
        settle();
        r.ask.script = {answer::no};  // "今までの答えを見ますか": no, on to the score
        t = time_to_paint(window_of("frmtokuten"), [&] { drill->cmdtugi_Click(); });
        r.check(t, "score screen");
        to_score.push_back(t);
        settle(pupil_ms);

        auto* score = top_level<frmtokuten>();
        t = time_to_paint(window_of("frmshosha"), [&] { score->Command1_Click(); });
        r.check(t, "drill again");
        again.push_back(t);
        settle();
        close_all();

        cover = open_cover(r);
        t = time_to_paint(window_of("frmmondai"), [&] { cover->cmdmondai_Click(); });
        r.check(t, "editor");
        to_editor.push_back(t);
        settle();
        close_all();

        cover = open_cover(r);
        settle();
        if (score_store().read(r.path(shared_score_file_name)).rows.size() != 100) {
            std::fprintf(stderr, "the score screen did not record the result\n");
            r.failed = true;
        }
        // the grade table is modal: it closes again once painted
        t = time_to_paint(window_of("frmkekka"), [&] { cover->cmdseiseki_Click(); });
        r.check(t, "grade table");
        grade.push_back(t);
        settle();
        close_all();
    }
    bench::print_ms("switch: cover -> reading drill (90 board buttons)", to_reading, 33);
    bench::print_ms("switch: cover -> reading drill, started at once", at_once, 33);
    bench::print_ms("switch: cover -> writing drill", to_writing, 33);
    bench::print_ms("switch: last question -> score screen", to_score, 33);
    bench::print_ms("switch: score screen -> drill again", again, 33);
    bench::print_ms("switch: cover -> editor", to_editor, 33);
    bench::print_ms("switch: grade table opened, 100 rows", grade, 33);
}

double resident_mib() { return status_mib("VmRSS"); }

// What a drill built ahead on the cover keeps while the pupil is still choosing.
void built_ahead_memory(rig& r, int reps)
{
    for (const bool writing : {false, true}) {
        std::vector<double> grown;
        for (int i = 0; i < reps; ++i) {
            r.nav.open_cover();
            settle();
            auto* cover = top_level<frmhyosi>();
            cover->findChild<QPushButton*>(QString::fromLatin1(writing ? "opkaki" : "opyomi"))->click();
            const double before = resident_mib();
            cover->findChild<QListWidget*>(QStringLiteral("File1"))->setCurrentRow(0);
            settle(pupil_ms);
            if (!r.nav.spare_screen()) {
                std::fprintf(stderr, "no drill was built ahead\n");
                r.failed = true;
            }
            grown.push_back(resident_mib() - before);
            close_all();
        }
        bench::print_mib(writing ? "memory: writing drill built ahead (RSS growth)"
                                 : "memory: reading drill built ahead (RSS growth)",
                         grown);
    }
}

void reading_interactions(rig& r, int reps)
{
    std::vector<double> board, mark;
    r.st.kakimode = false;
    frmhyosi* cover = open_cover(r);
    cover->cmdok_Click();
    settle(pupil_ms);
    auto* drill = top_level<frmkanjiy1>();
    int key = 0;
    for (int i = 0; i < reps; ++i) {
        if (drill->current() >= 9) {
            drill->close();
            settle();
            r.nav.open_drill(drill_kind::reading);
            settle(pupil_ms);
            drill = top_level<frmkanjiy1>();
        }
        // two kana from the board, then the mark
        for (int k = 0; k < 2; ++k) {
            QPushButton* b;
            do b = control<QPushButton>(drill, "lbl1", size_t(key++ % board_buttons));
            while (!b->isEnabled());
            const double t = time_to_paint(is(control<QLineEdit>(drill, "txtkana")), [&] { QTest::mouseClick(b, Qt::LeftButton); });
            r.check(t, "answer box");
            board.push_back(t);
            settle(1);
        }
        const double t = time_to_paint(is(control<QLabel>(drill, "lblmaru")), [&] { QTest::mouseClick(control<QPushButton>(drill, "cmdtasikame"), Qt::LeftButton); });
        r.check(t, "mark");
        mark.push_back(t);
        // the pause, then the next question
        settle(int(r.app.pause.count()) + 10);
    }
    close_all();
    bench::print_ms("interaction: kana board click -> answer box painted", board, 8);
    bench::print_ms("interaction: \"たしかめる\" -> mark painted", mark, 8);
}

void writing_interactions(rig& r, int reps, int strokes)
{
    std::vector<double> stroke, thumb, saved;
    r.st.kakimode = true;
    frmhyosi* cover = open_cover(r);
    cover->findChild<QPushButton*>(QStringLiteral("opkaki"))->click();
    cover->cmdok_Click();
    settle(pupil_ms);
    auto* drill = top_level<frmshosha>();
    auto* pad = drill->findChild<drawing_pad*>(QStringLiteral("pickotae"));
    auto* answer = drill->findChild<QWidget*>(QStringLiteral("lblkotae"));
    auto* answers = drill->findChild<QWidget*>(QStringLiteral("pichozon"));

    // strokes: one segment of about 12 pixels at a time, zig-zagging over the pad
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, pad->mapTo(pad->window(), at), pad->mapToGlobal(at), Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(pad, &e);
    };
    const int w = pad->width(), h = pad->height();
    QPoint at(10, 10);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    for (int i = 0; i < strokes; ++i) {
        const int step = i % 40;
        at = QPoint(20 + (i / 40 % 2 ? 39 - step : step) * (w - 40) / 40, 20 + (i * 7) % (h - 40));
        const double t = time_to_paint(is(pad), [&] { send(QEvent::MouseMove, at, Qt::LeftButton); });
        r.check(t, "stroke");
        stroke.push_back(t);
    }
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    settle();

    for (int i = 0; i < reps; ++i) {
        if (drill->question() >= 9) {
            drill->close();
            settle();
            r.nav.open_drill(drill_kind::writing);
            settle(pupil_ms);
            drill = top_level<frmshosha>();
            pad = drill->findChild<drawing_pad*>(QStringLiteral("pickotae"));
            answer = drill->findChild<QWidget*>(QStringLiteral("lblkotae"));
            answers = drill->findChild<QWidget*>(QStringLiteral("pichozon"));
        }
        // "たしかめ" keeps the pad as a thumbnail and shows the model answer
        double t = time_to_paint(is(answer), [&] { drill->cmdtasikame_Click(); });
        r.check(t, "thumbnail");
        thumb.push_back(t);
        settle(1);
        t = time_to_paint(is(answers), [&] { drill->mnudasu_Click(); });
        r.check(t, "saved answers");
        saved.push_back(t);
        drill->mnukakusu_Click();
        drill->cmdbatu_Click();
        settle(1);
        drill->cmdtugi_Click();
        settle(1);
    }
    close_all();
    bench::print_ms("interaction: one stroke segment painted (1920x1080)", stroke, 0.5);
    bench::print_ms("interaction: saving a thumbnail (\"たしかめ\") painted", thumb, 8);
    bench::print_ms("interaction: showing the saved answers painted", saved, 8);
}

// Writes the current question's two-kanji answer on the pad, stroke by stroke,
// as synthetic handwriting from the model strokes; returns the pad's size.
QSize write_answer(frmshosha* drill, const mkanji2& st, handwriting& reader, std::mt19937& rng)
{
    auto* pad = drill->findChild<drawing_pad*>(QStringLiteral("pickotae"));
    const QString answer = st.problems[size_t(drill->order()[drill->question()])].kotae;
    const double side = pad->width() * 0.42;
    kakijun::ink ink;
    for (int c = 0; c < 2; ++c) {
        const QRectF box(pad->width() * 0.06 + c * side * 1.12, (pad->height() - side) / 2, side, side);
        const kakijun::reference* model = reader.strokes_of(answer.mid(c, 1));
        if (!model) continue;  // a character the stroke data lacks stays unwritten
        const kakijun::ink one = synthetic::write(*model, box, synthetic::hand{}, rng);
        ink.insert(ink.end(), one.begin(), one.end());
    }
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, at, pad->mapTo(pad->window(), at.toPoint()), pad->mapToGlobal(at), b, held,
                      Qt::NoModifier);
        QApplication::sendEvent(pad, &e);
    };
    for (const kakijun::stroke_points& s : ink) {
        send(QEvent::MouseButtonPress, s.front(), Qt::LeftButton, Qt::LeftButton);
        for (size_t k = 1; k < s.size(); ++k) send(QEvent::MouseMove, s[k], Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, s.back(), Qt::LeftButton, Qt::NoButton);
    }
    return pad->size();
}

// Resident and private (unshared: Private_Clean + Private_Dirty) memory of this
// process, in MiB.
std::pair<double, double> rss_uss_mib()
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    double rss = 0, uss = 0;
    if (!f.open(QIODevice::ReadOnly)) return {0, 0};
    for (const QByteArray& line : f.readAll().split('\n')) {
        const double kib = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
        if (line.startsWith("Rss:")) rss += kib;
        if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:")) uss += kib;
    }
    return {rss / 1024.0, uss / 1024.0};
}

// The states the memory table is taken in, each in a process of its own, as
// a pupil reaches them: the time on a screen lets the next screen be built ahead.
const char* const memory_states[][2] = {
    {"cover", "memory: cover"},
    {"reading_chosen", "memory: cover, reading set chosen (drill ahead)"},
    {"writing_chosen", "memory: cover, writing set chosen (drill ahead)"},
    {"reading_drill", "memory: reading drill (score screen ahead)"},
    {"writing_drill", "memory: writing drill (score screen ahead)"},
    {"first_reading", "memory: writing drill, after the first reading"},
};

// Brings the program to `state` and prints its memory there; false when the
// state was not reached.
bool memory_state(rig& r, const QString& state)
{
    // as the program has it: the recognizer's paths only, loaded when the drill wants it
    zinnia_handwriting reader({}, {}, r.app.program_folder);
    r.app.reader = &reader;
    const bool writing = state.startsWith(QLatin1String("writing")) || state == QLatin1String("first_reading");
    r.nav.open_cover();
    settle(pupil_ms);
    auto* cover = top_level<frmhyosi>();
    if (state != QLatin1String("cover")) {
        cover->findChild<QPushButton*>(QString::fromLatin1(writing ? "opkaki" : "opyomi"))->click();
        cover->findChild<QListWidget*>(QStringLiteral("File1"))->setCurrentRow(0);
        settle(pupil_ms);
        if (!r.nav.spare_screen()) return false;
    }
    if (state.endsWith(QLatin1String("drill")) || state == QLatin1String("first_reading")) {
        cover->cmdok_Click();
        settle(pupil_ms);
        if (!r.nav.spare_screen()) return false;
    }
    if (state == QLatin1String("first_reading")) {
        if (!reader.installed()) return false;
        auto* drill = top_level<frmshosha>();
        std::mt19937 rng(20261220);
        write_answer(drill, r.st, reader, rng);
        drill->cmdtasikame_Click();
        settle(pupil_ms);
        if (drill->findChild<QLabel*>(QStringLiteral("lblyomitori"))->text().isEmpty()) return false;
    }
    const auto [rss, uss] = rss_uss_mib();
    std::printf("rss_mib=%.2f uss_mib=%.2f\n", rss, uss);
    std::fflush(stdout);
    return true;
}

// Every state `reps` times, in turn, each in a fresh process (this program again).
void memory_table(const char* self, const char* folder, int reps)
{
    const size_t n = std::size(memory_states);
    std::vector<std::vector<double>> rss(n), uss(n);
    for (int i = 0; i < reps; ++i)
        for (size_t k = 0; k < n; ++k) {
            QProcess p;
            p.start(QString::fromLocal8Bit(self), {QString::fromLocal8Bit(folder), QStringLiteral("1"),
                                                   QStringLiteral("--memory"), QString::fromLatin1(memory_states[k][0])});
            p.waitForFinished(60000);
            double a = 0, b = 0;
            if (std::sscanf(p.readAllStandardOutput().constData(), "rss_mib=%lf uss_mib=%lf", &a, &b) != 2) {
                std::fprintf(stderr, "memory: %s not reached\n", memory_states[k][0]);
                continue;
            }
            rss[k].push_back(a);
            uss[k].push_back(b);
        }
    for (size_t k = 0; k < n; ++k) {
        if (rss[k].empty()) continue;
        const std::string name = memory_states[k][1];
        // the goals of the writing drill: until the pupil's first stroke, and after
        // the first reading
        const double goal = k == 2 || k == 4 ? 60 : k == 5 ? 75 : 0;
        bench::print_mib(name + " RSS", rss[k], goal);
        bench::print_mib(name + " USS", uss[k]);
    }
}

// The second opinion: a two-kanji answer written on the pad, from "たしかめ" to
// the verdict painted, with the installed recognizer.
void second_opinion(rig& r, int reps)
{
    zinnia_handwriting reader({}, {}, r.app.program_folder);
    if (!reader.installed()) {
        std::printf("%-52s (recognizer or stroke data not installed)\n", "interaction: \"たしかめ\" with the second opinion");
        return;
    }
    r.app.reader = &reader;
    const QStringList answers{QStringLiteral("無事"), QStringLiteral("健康"), QStringLiteral("訓練"),
                              QStringLiteral("希望"), QStringLiteral("花束")};
    r.st.kakimode = true;
    for (int i = 0; i < 10; ++i) {
        r.st.problems[size_t(i)].mondai = QStringLiteral("ぶじにつく");
        r.st.problems[size_t(i)].kotae = answers[i % answers.size()];
        r.st.problems[size_t(i)].iti = 1;
        r.st.problems[size_t(i)].mojisu = 2;
    }
    std::mt19937 rng(20261220);
    std::vector<double> verdict, rested;
    frmshosha* drill = nullptr;
    QSize pad_size;
    for (int i = 0; i < reps; ++i) {
        if (!drill || drill->question() >= 9) {
            if (drill) drill->close();
            settle();
            r.nav.open_drill(drill_kind::writing);
            settle(pupil_ms);
            drill = top_level<frmshosha>();
            reader.ready();  // loaded in the background since the drill opened
        }
        auto* words = drill->findChild<QWidget*>(QStringLiteral("lblyomitori"));
        pad_size = write_answer(drill, r.st, reader, rng);
        // half the checks come at once after the last stroke, half after the
        // pen rested a moment (the pad is then read already)
        const bool rest = i % 2 == 1;
        if (rest) {
            QEventLoop wait;
            QTimer::singleShot(400, &wait, &QEventLoop::quit);
            wait.exec();
        }
        const double t = time_to_paint(is(words), [&] { drill->cmdtasikame_Click(); });
        r.check(t, "second opinion");
        (rest ? rested : verdict).push_back(t);
        drill->cmdbatu_Click();
        settle(1);
        drill->cmdtugi_Click();
        settle(1);
    }
    close_all();
    r.app.reader = nullptr;
    const std::string pad_px = std::to_string(pad_size.width()) + "x" + std::to_string(pad_size.height());
    bench::print_ms("interaction: two kanji read at the check (" + pad_px + ")", verdict, 30);
    bench::print_ms("interaction: two kanji, check after the pen rested", rested, 30);
}

void files(rig& r, int reps)
{
    std::vector<double> score_read, score_write, set_load, list_read, list_write;
    const QString score_path = r.path(QStringLiteral("k4bench.dat"));
    const std::vector<score_row> rows = hundred_results();
    const QStringList names = hundred_names();
    score_store().save(score_path, rows);
    learner_store().write(r.app.program_folder, names);
    const QString set = QDir(r.app.program_folder).entryList({QStringLiteral("*.ka4")}, QDir::Files).value(0);
    for (int i = 0; i < reps; ++i) {
        score_store store;
        score_load got;
        score_read.push_back(time_ms([&] { got = store.read(score_path); }));
        if (got.rows.size() != 100) r.failed = true;
        score_write.push_back(time_ms([&] { store.save(score_path, got.rows); }));
        mkanji2 st;
        file_error e = file_error::none;
        set_load.push_back(time_ms([&] { e = load_for_drill(st, r.app.program_folder, set); }));
        if (e != file_error::none) r.failed = true;
        learner_store learners;
        learner_load l;
        list_read.push_back(time_ms([&] { l = learners.read(r.app.program_folder); }));
        if (l.names.size() != 100) r.failed = true;
        list_write.push_back(time_ms([&] { learners.write(r.app.program_folder, l.names); }));
    }
    bench::print_ms("file: score file with 100 results read", score_read, 1);
    bench::print_ms("file: score file with 100 results written", score_write, 1);
    bench::print_ms("file: problem set loaded", set_load, 1);
    bench::print_ms("file: learner list with 100 names read", list_read, 1);
    bench::print_ms("file: learner list with 100 names written", list_write, 1);
}

// The teacher's tools: the sheets of a set into a PDF, the graph of 100
// results, the class of 40 learners with 100 results each.
void teacher(rig& r, int reps)
{
    std::vector<double> module, sheets, graph, cls;
    // the module's first load, as the first teacher's menu item does it: in a
    // process that has not loaded it yet (this one links it)
    QProcess host;
    host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_module_host"),
               {r.path(QStringLiteral("libfudemaru_teacher.so"))});
    bool loaded = false;
    if (host.waitForFinished(30000) && host.exitCode() == 0)
        module.push_back(host.readAllStandardOutput().trimmed().toDouble(&loaded));
    if (!loaded) r.failed = true;

    const QString set = QDir(r.app.program_folder).entryList({QStringLiteral("*.ka4")}, QDir::Files).value(0);
    const QString pdf = r.path(QStringLiteral("sheets.pdf"));
    const sheet_faces faces = faces_of(r.app);

    std::vector<score_row> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({QStringLiteral("もりの　はなこ"), QStringLiteral("26/%1/%2").arg(9 + i / 28).arg(1 + i % 28, 2, 10, QChar(u'0')),
                        QStringLiteral("４年"), i % 3 ? QStringLiteral("よむ,よみかき１") : QStringLiteral("かく,よみかき２"),
                        QString::number((i * 37) % 11 * 10) + u'点'});
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        names << QStringLiteral("がくしゅうしゃ%1").arg(i, 2, 10, QChar(u'0'));
        score_store().save(r.path(learner_score_file_name(names.back())), rows);
    }
    learner_store().write(r.app.program_folder, names);
    score_store().save(r.path(shared_score_file_name), rows);

    qt_teacher_tools tools;
    // as the tools do: the stroke data read once, at the first sheets of the run
    std::vector<double> stroke_data;
    stroke_data.push_back(time_ms([&] { tools.strokes.available(); }));
    for (int i = 0; i < reps; ++i) {
        sheets_result got = sheets_result::set_unreadable;
        sheets.push_back(time_ms([&] { got = make_sheets_pdf(r.path(set), pdf, faces, &tools.strokes); }));
        if (got != sheets_result::done) r.failed = true;

        graph_window* g = nullptr;
        double t = time_to_paint(widget_named("graph_window", QStringLiteral("graph")), [&] {
            g = new graph_window(QStringLiteral("もりの　はなこ"), rows);
            g->show();
        });
        r.check(t, "graph");
        graph.push_back(t);
        delete g;
        settle(1);

        class_window* c = nullptr;
        t = time_to_paint(widget_named("class_window", QStringLiteral("qt_scrollarea_viewport")), [&] {
            c = new class_window(r.app, tools);
            c->Form_Load();
            c->show();
        });
        r.check(t, "class window");
        if (c->tblclass->rowCount() != 41) r.failed = true;
        cls.push_back(t);
        delete c;
        settle(1);
    }

    // the same class with every answer remembered: 2000 answers (200 drills of
    // ten) per learner and for みんなで, over 202 kanji in 21 sets, a third missed
    std::vector<double> cls_answers;
    std::vector<answer_drill> drills;
    for (int d = 0; d < 200; ++d) {
        answer_drill drill;
        drill.id = QStringLiteral("%1").arg(d + 1, 16, 16, QChar(u'0'));
        drill.when = QDateTime(QDate(2026, 9, 1).addDays(d / 3), QTime(9 + d % 3, 0));
        drill.kind = d % 2 ? drill_kind::writing : drill_kind::reading;
        const int set = d % 21;
        for (int k = 0; k < 10; ++k) {
            drill_outcome o;
            o.set_file = QStringLiteral("よみかき%1.ka4").arg(set + 1);
            const int word = std::min(201, set * 10 + k);
            // two kanji of the first JIS level, each word its own
            auto kanji = [](int n) {
                const char sjis[2] = {char(0x89 + n / 63), char(0x40 + n % 63)};
                return cp932::decode(QByteArray(sjis, 2));
            };
            o.p.kanji = kanji(2 * word) + kanji(2 * word + 1);
            o.p.mondai = QStringLiteral("きょうは　%1を　ならいました。").arg(QStringLiteral("かんじ%1").arg(word));
            o.p.kotae = o.p.kanji;
            o.p.iti = 5;
            o.p.mojisu = 4;
            o.right = (uint32_t(d * 10 + k) * 2654435761u >> 16) % 3 != 0;
            drill.answers.push_back(o);
        }
        drills.push_back(drill);
    }
    QSet<QString> missed_words;
    for (const answer_drill& d : drills)
        for (const drill_outcome& o : d.answers)
            if (!o.right) missed_words.insert(o.p.kanji);
    const QByteArray answers = answer_file_bytes(drills);
    for (const QString& n : names) write_whole_file(r.path(learner_answer_file_name(n)), answers);
    write_whole_file(r.path(shared_answer_file_name), answers);
    for (int i = 0; i < reps; ++i) {
        class_window* c = nullptr;
        const double t = time_to_paint(widget_named("class_window", QStringLiteral("qt_scrollarea_viewport")), [&] {
            c = new class_window(r.app, tools);
            c->Form_Load();
            c->show();
        });
        r.check(t, "class window with answers");
        if (c->missed().size() != 42 || c->tblmissed->rowCount() != int(missed_words.size())) {
            std::fprintf(stderr, "class window: %d lists, %d kanji\n", int(c->missed().size()), c->tblmissed->rowCount());
            r.failed = true;
        }
        cls_answers.push_back(t);
        delete c;
        settle(1);
    }

    bench::print_ms("teacher: tools module loaded (first use only)", module, 100);
    bench::print_ms("teacher: stroke data read (first sheets only)", stroke_data, 300);
    bench::print_ms("teacher: three sheets of a set into a PDF (4 pages)", sheets, 300);
    bench::print_ms("teacher: graph window of 100 results painted", graph, 100);
    bench::print_ms("teacher: class window, 40 learners x 100 results", cls, 100);
    bench::print_ms("teacher: class window, 40 learners x 100 results x 2000 answers", cls_answers, 150);
}

}

// The sound and reader modules' first load, each in a fresh process as the
// program's first sound and the writing drill's first look at the recognizer.
void modules(rig& r, int reps)
{
    for (const auto& [kind, file, figure] :
         {std::tuple{"sound", "libfudemaru_sound.so", "modules: sound module loaded (first sound only)"},
          std::tuple{"reader", "libfudemaru_reader.so", "modules: reader module loaded (first writing drill)"}}) {
        if (!QFileInfo::exists(r.path(QString::fromLatin1(file)))) continue;  // built without libzinnia
        std::vector<double> ms;
        for (int i = 0; i < std::max(1, reps / 3); ++i) {
            QProcess host;
            host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_module_host"),
                       {r.path(QString::fromLatin1(file)), QString::fromLatin1(kind)});
            bool loaded = false;
            if (host.waitForFinished(30000) && host.exitCode() == 0)
                ms.push_back(host.readAllStandardOutput().trimmed().toDouble(&loaded));
            if (!loaded) r.failed = true;
        }
        if (!ms.empty()) bench::print_ms(figure, ms, 50);
    }
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_screens PROGRAM_FOLDER [REPETITIONS] [--no-header]\n");
        return 2;
    }
    read_time_zone_once();  // as the program does
    const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    const bool header = !(argc > 3 && std::strcmp(argv[3], "--no-header") == 0);
    // --memory STATE: one state of the memory table, in this process alone
    const char* memory = argc > 4 && std::strcmp(argv[3], "--memory") == 0 ? argv[4] : nullptr;
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    install_font_substitutes();
    install_japanese_translation();
    rig r(QString::fromLocal8Bit(argv[1]));
    if (memory) return memory_state(r, QString::fromLocal8Bit(memory)) ? 0 : 1;

    // BENCH_ONLY=files (or switches, reading, writing) runs one group, for profiling
    const QString only = qEnvironmentVariable("BENCH_ONLY");
    const auto wanted = [&](const char* group) { return only.isEmpty() || only.contains(QLatin1String(group)); };
    if (header) bench::print_header();
    if (wanted("switches")) switches(r, reps);
    if (wanted("ahead")) built_ahead_memory(r, std::max(3, reps / 3));
    if (wanted("memory")) memory_table(argv[0], argv[1], std::max(1, reps / 6));
    if (wanted("reading")) reading_interactions(r, reps * 2);
    if (wanted("writing")) writing_interactions(r, reps * 2, reps * 20);
    if (wanted("files")) files(r, reps * 10);
    if (wanted("teacher")) teacher(r, reps);
    if (wanted("modules")) modules(r, reps);
    if (wanted("second")) second_opinion(r, reps * 2);
    if (r.failed) {
        std::fprintf(stderr, "some figure was not measured\n");
        return 1;
    }
    return 0;
}
