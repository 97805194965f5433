// Writing far beyond any kanji on the drill's pad, with the real recognizer
// where it is installed: たしかめ answers at once, the reading runs beside the
// window and is given up when it is late, and memory stays bounded.
#include "core/settings.h"
#include "platform/zinnia_handwriting.h"
#include "support/fakes.h"
#include "support/process_memory.h"
#include "support/test_main.h"
#include "writing/drawing_pad.h"
#include "writing/frmshosha.h"
#include "writing/yomitori.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <thread>

namespace {

// Builds one mouse event and delivers it before returning, so the pad has handled it when the next
// one is sent. `button` is the button that caused the event and `held` the state after it: a press
// has left in both, a move has no causing button, a release has nothing held.
void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void press(QWidget* w, QPoint at) { send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at); }
void move(QWidget* w, QPoint at) { send(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at); }
void release(QWidget* w, QPoint at) { send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at); }

// the process's peak resident memory so far
double peak_mib() { return status_mib("VmHWM"); }

// A recognizer that takes its time over every character.
struct slow_reader : fake_handwriting {
    // Longer than the one second the late test watches the window, yet short enough for the
    // reading to finish within the 3000 ms it then waits.
    int sleep_ms = 1500;
    std::vector<kakijun::candidate> read(const kakijun::ink& strokes, QSizeF box, int best) override
    {
        // Blocks the calling thread: a call from the window's own thread would hold up the click
        // for 1500 ms and break the 200 ms check.
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));
        return fake_handwriting::read(strokes, box, best);
    }
};

const kakijun::reference ju{{{40, 120}, {216, 120}}, {{128, 30}, {128, 230}}};

// `t` is declared before `f` because the form is built on `t.app` and members are destroyed in
// reverse, so the form goes first. The reader is not owned and has to outlive the drill.
struct drill {
    test_program t;
    std::unique_ptr<frmshosha> f;
    explicit drill(handwriting* reader)
    {
        // Cleared before the form is built, so that values stored by an earlier run cannot reach
        // it.
        QSettings(QStringLiteral("morinoapri"), QString()).clear();
        t.screen.rect = QRect(0, 0, 1920, 1080);
        for (int i = 0; i < 10; ++i) {
            t.st.problems[i].mondai = QStringLiteral("じゅうをかく");
            t.st.problems[i].kotae = QStringLiteral("十");
            t.st.problems[i].iti = 1;
            t.st.problems[i].mojisu = 3;
        }
        t.app.reader = reader;
        f = std::make_unique<frmshosha>(t.app);
        f->Form_Load();
        f->show();
    }
    template <typename T = QWidget>
    T* w(const char* name) const
    {
        // Null unless a child has this object name and is a `T`, so both must match the form.
        return f->findChild<T*>(QString::fromLatin1(name));
    }
    drawing_pad* pad() const { return w<drawing_pad>("pickotae"); }
    const yomitori_panel* panel() const { return f->second_opinion(); }
    QString verdict() const { return w<QLabel>("lblyomitori")->text(); }
};

}  // namespace

// Kept out of the unnamed namespace because Q_DECLARE_METATYPE belongs at global scope; QFETCH
// needs the type registered.
enum class writing { tiny_strokes, many_strokes, long_stroke };
Q_DECLARE_METATYPE(writing)

class tst_pad_limits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void huge_writing_data();
    void huge_writing();
    void a_late_reading_is_no_second_opinion();

private:
    std::unique_ptr<zinnia_handwriting> real;
    fake_handwriting fake;
    // Points at `real` or `fake`, both owned here, and is null until initTestCase has chosen.
    handwriting* reader = nullptr;
};

void tst_pad_limits::initTestCase()
{
    real = std::make_unique<zinnia_handwriting>(QString(), QString(), QStringLiteral(FUDEMARU_PROGRAM_DIR));
    if (real->installed() && real->ready()) {
        reader = real.get();
        qInfo("with the installed recognizer");
    } else {
        fake.models.insert(QStringLiteral("十"), ju);
        reader = &fake;
        qInfo("recognizer not installed: with a scripted one");
    }
}

void tst_pad_limits::huge_writing_data()
{
    QTest::addColumn<writing>("how");
    QTest::addRow("10 000 tiny strokes") << writing::tiny_strokes;
    QTest::addRow("as many strokes as the pad keeps") << writing::many_strokes;
    QTest::addRow("one stroke of 100 000 points") << writing::long_stroke;
}

void tst_pad_limits::huge_writing()
{
    QFETCH(writing, how);
    drill d(reader);
    QVERIFY(d.panel());
    QWidget* pad = d.pad();
    const int w = pad->width(), h = pad->height();
    QPoint last;
    switch (how) {
    case writing::tiny_strokes:
    case writing::many_strokes: {
        const int n = how == writing::tiny_strokes ? 10000 : drawing_pad::most_strokes;
        for (int k = 0; k < n; ++k) {
            // The remainders spread the strokes while keeping a margin: x runs from 10 to w - 11,
            // so the end at +4 is still on the pad. On a large enough pad, k = 1 starts at (47,
            // 17), since 53 / 7 is 7, and ends at (51, 20).
            const QPoint at(10 + (k * 37) % (w - 20), 10 + (k * 53 / 7) % (h - 20));
            press(pad, at);
            move(pad, at + QPoint(2, 1));
            move(pad, at + QPoint(4, 3));
            release(pad, at + QPoint(4, 3));
            // The middle point of the stroke, so the pixel looked at later lies on the line and
            // not at its tip.
            last = at + QPoint(2, 1);
        }
        break;
    }
    case writing::long_stroke:
        press(pad, QPoint(10, 10));
        for (int i = 0; i < 100000; ++i) {
            // round and round the pad
            const double a = i * 0.01;
            // 0.01 radian a step makes 1000 radians, about 159 turns. The width swells from 0.3 of
            // its full reach to nearly 1 over 1000 steps, then drops back to 0.3 at i = 1000,
            // which gives one long jump across the pad.
            last = QPoint(w / 2 + int((w / 2 - 20) * std::cos(a) * (0.3 + 0.7 * (i % 1000) / 1000.0)),
                          h / 2 + int((h / 2 - 20) * std::sin(a)));
            move(pad, last);
        }
        release(pad, last);
        break;
    }
    // what the pad shows is what was drawn, the last of it too
    QVERIFY(d.pad()->picture().pixelColor(last) != pad_ground);
    QVERIFY(d.pad()->strokes().size() <= size_t(drawing_pad::most_strokes));
    for (const kakijun::stroke_points& s : d.pad()->strokes()) QVERIFY(s.size() <= size_t(drawing_pad::most_points));

    // the pen rests (the reading ahead may begin), then たしかめ
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(d.w<QPushButton>("cmdtasikame"), Qt::LeftButton);
    // The click returns once its handlers have run, so this is the time the window itself was held
    // up.
    const qint64 handled = clock.elapsed();
    QCOMPARE(d.w<QLabel>("lblkotae")->text(), QStringLiteral("十"));
    QVERIFY(d.w<QPushButton>("cmdmaru")->isEnabled());
    // Waits longer than the one second allowed below, so that a slow answer still gets its time
    // printed before the check fails.
    QTRY_VERIFY_WITH_TIMEOUT(!d.panel()->verdict_pending(), 3000);
    const qint64 answered = clock.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(!d.panel()->busy(), 5000);  // the reading's thread ends too
    qInfo("たしかめ handled in %lld ms, second opinion (%s) after %lld ms; peak memory %.0f MiB", handled,
          d.verdict().isEmpty() ? "none" : qPrintable(d.verdict().section(QChar(u'\n'), 0, 0)), answered,
          peak_mib());
    QVERIFY2(handled < 200, "the window waited for the reading");
    QVERIFY2(answered < 1000, "no answer within a second");
#if defined(__SANITIZE_ADDRESS__)
    qInfo("memory not judged: the address sanitizer keeps freed memory in quarantine");
#else
    // The peak belongs to the whole process and never falls, so a later row also carries what
    // earlier rows used.
    QVERIFY2(peak_mib() < 200, "the process grew past 200 MiB");
#endif
    if (how == writing::tiny_strokes) QVERIFY(d.verdict().isEmpty());  // the strokes are not what the pad shows
}

void tst_pad_limits::a_late_reading_is_no_second_opinion()
{
    // Declared before the drill so that it is destroyed after it.
    slow_reader slow;
    slow.models.insert(QStringLiteral("十"), ju);
    slow.script = {{{QStringLiteral("十"), 0.9f}}};
    drill d(&slow);
    QWidget* pad = d.pad();
    for (const auto& s : ju) {
        press(pad, QPoint(100, 40) + (s.from * 1.5).toPoint());
        // The halfway point at the same scale: half the sum times 1.5 is 0.75. The across stroke
        // runs from (160, 220) through (292, 220) to (424, 220).
        move(pad, QPoint(100, 40) + ((s.from + s.to) * 0.75).toPoint());
        move(pad, QPoint(100, 40) + (s.to * 1.5).toPoint());
        release(pad, QPoint(100, 40) + (s.to * 1.5).toPoint());
    }
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(d.w<QPushButton>("cmdtasikame"), Qt::LeftButton);
    QVERIFY(clock.elapsed() < 200);
    QCOMPARE(d.w<QLabel>("lblkotae")->text(), QStringLiteral("十"));
    // the window goes on meanwhile: its timers fire on time
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    QTest::qWait(1000);
    // 20 ms ticks give at most about 50 in the second; half of that leaves room for a busy
    // machine.
    QVERIFY2(ticks >= 25, qPrintable(QStringLiteral("%1 ticks of 20 ms in a second").arg(ticks)));
    QVERIFY(d.verdict().isEmpty());
    // the reading comes back late and is not shown
    QTRY_COMPARE_WITH_TIMEOUT(d.panel()->readings_done(), 1, 3000);
    // Gives events still queued from the finished reading a chance to be handled before the
    // verdict is looked at again.
    QTest::qWait(50);
    QVERIFY(d.verdict().isEmpty());
    QVERIFY(!d.w("ringmaru")->isVisible());
    // the pupil marks as always
    QTest::mouseClick(d.w<QPushButton>("cmdmaru"), Qt::LeftButton);
    // Exactly one, so the late reading has not added a mark beside the pupil's. The cast is there
    // because QCOMPARE wants both sides of one type.
    QCOMPARE(d.t.st.seikai_su, int16_t(1));
}

FUDEMARU_TEST_MAIN(tst_pad_limits)
#include "tst_pad_limits.moc"
