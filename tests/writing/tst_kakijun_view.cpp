// The stroke order view through the real writing drill.
#include "support/controls.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/drawing_pad.h"
#include "writing/frmshosha.h"
#include "writing/kakijun_view.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>

using namespace kakijun;

namespace {

const reference ju{{{40, 120}, {216, 120}}, {{128, 30}, {128, 230}}};

struct drill {
    test_program t;
    fake_handwriting reader;
    std::unique_ptr<frmshosha> f;
    explicit drill(const QString& kotae)
    {
        t.screen.rect = QRect(0, 0, 1016, 700);
        for (int i = 0; i < 10; ++i) {
            t.st.problems[i].mondai = QStringLiteral("じゅう");
            t.st.problems[i].kotae = kotae;
        }
        reader.models.insert(QStringLiteral("十"), ju);
        t.app.reader = &reader;
        f = std::make_unique<frmshosha>(t.app);
        f->Form_Load();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    }
    template <typename T = QWidget>
    T* w(const char* name) const
    {
        return control<T>(f, name);
    }
    kakijun_view* view() const { return w<kakijun_view>("pickakijun"); }
    drawing_pad* pad() const { return w<drawing_pad>("pickotae"); }
};

// whether the pad, as the screen shows it, has the view's colours near a point
bool marked_near(const QImage& shot, QPointF at)
{
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor c = shot.pixelColor(at.toPoint() + QPoint(dx, dy));
            if (c.red() == 255 && c.green() < 140 && c.blue() == 0) return true;
        }
    return false;
}

// the view's colours anywhere on the pad as the screen shows it
int marks_on(const QImage& shot)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() == 255 && c.green() < 140 && c.blue() < 60) ++n;
        }
    return n;
}

QImage screen_of(QWidget* pad)
{
    // as the window shows it, the view that lies over the pad included
    return pad->window()->grab(QRect(pad->mapTo(pad->window(), QPoint(0, 0)), pad->size())).toImage();
}

}  // namespace

class tst_kakijun_view : public QObject {
    Q_OBJECT
private slots:
    void strokes_one_by_one_over_the_practice_text();
    void stopping_it();
    void cleared_when_it_ends_or_the_pupil_writes();
    void menu_after_the_drills_own();
};

void tst_kakijun_view::strokes_one_by_one_over_the_practice_text()
{
    drill d(QStringLiteral("十"));
    QTest::mouseClick(d.w<QPushButton>("cmdrensyu"), Qt::LeftButton);
    QTest::mousePress(d.pad(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 300));
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 300), QPointF(80, 300), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(d.pad(), &move);
    QTest::mouseRelease(d.pad(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 300));
    const QImage picture = d.pad()->picture();
    const QImage undo = d.w<picture_box>("picback")->picture();
    const ink strokes = d.pad()->strokes();

    d.view()->fixed_ms = d.view()->draw_ms + d.view()->pause_ms + 50;  // the first stroke done
    QTest::mouseClick(d.w<QPushButton>("cmdkakijun"), Qt::LeftButton);
    QVERIFY(d.view()->isVisible());
    QCOMPARE(d.view()->geometry(), d.pad()->rect());
    QCOMPARE(d.view()->total(), 2);
    QCOMPARE(d.view()->shown(), 1);

    // the model strokes over where the practice text stands: the em box of 十
    const QFontMetricsF fm(d.pad()->pad_text_font());
    const double em = fm.horizontalAdvance(QStringLiteral("十"));
    const double top = fm.ascent() - 0.88 * em;
    const auto at = [&](double x, double y) { return QPointF(x / 256 * em, top + y / 256 * em); };
    QImage shot = d.pad()->grab().toImage();
    QVERIFY(marked_near(shot, at(170, 120)));   // across: drawn
    QVERIFY(!marked_near(shot, at(128, 200)));  // down: not yet
    d.view()->fixed_ms = 2 * (d.view()->draw_ms + d.view()->pause_ms);
    d.view()->update();
    shot = d.pad()->grab().toImage();
    QCOMPARE(d.view()->shown(), 2);
    QVERIFY(marked_near(shot, at(128, 200)));

    // the pad itself is untouched: picture, undo image and strokes
    QCOMPARE(d.pad()->picture(), picture);
    QCOMPARE(d.w<picture_box>("picback")->picture(), undo);
    QCOMPARE(d.pad()->strokes(), strokes);
}

void tst_kakijun_view::cleared_when_it_ends_or_the_pupil_writes()
{
    drill d(QStringLiteral("十"));
    kakijun_view* v = d.view();
    const double per = v->draw_ms + v->pause_ms;
    // the last stroke drawn: the whole order shows
    v->fixed_ms = per + v->draw_ms + 10;
    QTest::mouseClick(d.w<QPushButton>("cmdkakijun"), Qt::LeftButton);
    QVERIFY(marks_on(screen_of(d.pad())) > 100);
    // looked at for a while: the pad is bare again
    v->fixed_ms = per + v->draw_ms + v->hold_ms;
    QTRY_VERIFY_WITH_TIMEOUT(!v->isVisible(), 1000);
    QCOMPARE(marks_on(screen_of(d.pad())), 0);
    QCOMPARE(screen_of(d.pad()), d.pad()->picture());

    // half way through, the pupil starts a stroke of their own
    v->fixed_ms = per / 2;
    QTest::mouseClick(d.w<QPushButton>("cmdkakijun"), Qt::LeftButton);
    QVERIFY(marks_on(screen_of(d.pad())) > 0);
    QTest::mousePress(d.pad(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 300), QPointF(300, 300), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(d.pad(), &move);
    QTest::mouseRelease(d.pad(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QVERIFY(!v->isVisible() && !v->running());
    const QImage shot = screen_of(d.pad());
    QCOMPARE(marks_on(shot), 0);
    QCOMPARE(shot.pixelColor(200, 300), QColor(255, 255, 255));  // the pupil's stroke is there
    QCOMPARE(shot, d.pad()->picture());

    // a right click on the pad draws nothing and leaves it showing
    QTest::mouseClick(d.w<QPushButton>("cmdkakijun"), Qt::LeftButton);
    QTest::mouseClick(d.pad(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(v->isVisible());
}

void tst_kakijun_view::stopping_it()
{
    drill d(QStringLiteral("十"));
    QPushButton* b = d.w<QPushButton>("cmdkakijun");
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(d.view()->isVisible() && d.view()->running());
    QTest::mouseClick(b, Qt::LeftButton);  // pressed again
    QVERIFY(!d.view()->isVisible() && !d.view()->running());
    d.w<QAction>("mnukakijunmiru")->trigger();
    QVERIFY(d.view()->isVisible());
    d.w<QAction>("mnukakijuntomeru")->trigger();
    QVERIFY(!d.view()->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(d.w<QPushButton>("cmdtugi"), Qt::LeftButton);  // the next question
    QVERIFY(!d.view()->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(d.w<QPushButton>("cmdtasikame"), Qt::LeftButton);  // the model answer shows
    QVERIFY(!d.view()->isVisible());

    // an answer without model strokes: nothing to show
    drill kana(QStringLiteral("かな"));
    QTest::mouseClick(kana.w<QPushButton>("cmdkakijun"), Qt::LeftButton);
    QVERIFY(!kana.view()->isVisible());
}

void tst_kakijun_view::menu_after_the_drills_own()
{
    drill d(QStringLiteral("十"));
    QStringList bar;
    for (QAction* a : d.f->menuBar()->actions()) bar << a->text();
    QCOMPARE(bar, (QStringList{"えらぶ", "きのう", "保存した答え", "使い方", "かきじゅん"}));
    // the new button sits after the drill's own row, inside the window
    const QRect next = d.w("cmdtugi")->geometry(), own = d.w("cmdkakijun")->geometry();
    QVERIFY(own.left() > next.right());
    QCOMPARE(own.top(), next.top());
    QVERIFY(own.right() < d.f->centralWidget()->width());
}

FUDEMARU_TEST_MAIN(tst_kakijun_view)
#include "tst_kakijun_view.moc"
