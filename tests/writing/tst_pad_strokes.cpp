// The strokes the pad keeps beside its picture follow what the picture shows.
#include "support/test_main.h"
#include "writing/drawing_pad.h"

#include <QMouseEvent>

namespace {

void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void stroke(QWidget* pad, std::initializer_list<QPoint> points)
{
    const QPoint* p = points.begin();
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, *p);
    for (++p; p != points.end(); ++p) send(pad, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, *p);
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, *(points.end() - 1));
}

struct pads {
    picture_box back{QColor(255, 255, 255)};
    drawing_pad pad;
    pads()
    {
        pad.resize(500, 380);
        back.resize(500, 380);
        pad.set_undo_image(&back);
        pad.set_pen_width(10);
    }
};

// whether the picture shows ink (not the ground) at a point
bool inked(const drawing_pad& p, QPoint at)
{
    return p.picture().pixelColor(at) != pad_ground;
}

}  // namespace

class tst_pad_strokes : public QObject {
    Q_OBJECT
private slots:
    void strokes_as_drawn();
    void eraser_cuts_and_removes();
    void undo_clear_and_practice();
    void too_many_strokes_are_drawn_not_kept();
    void a_long_stroke_is_thinned();
};

void tst_pad_strokes::strokes_as_drawn()
{
    pads p;
    stroke(&p.pad, {{10, 10}, {50, 10}, {90, 12}});
    QTest::mouseClick(&p.pad, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));  // no mark, no stroke
    QTest::mousePress(&p.pad, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));  // draws nothing
    send(&p.pad, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(250, 250));
    QTest::mouseRelease(&p.pad, Qt::RightButton, Qt::NoModifier, QPoint(250, 250));
    p.pad.set_pen_color(QColor(255, 0, 0));  // a colour from the dialog is ink too
    stroke(&p.pad, {{10, 100}, {10, 200}});
    const kakijun::ink& s = p.pad.strokes();
    QCOMPARE(s.size(), size_t(2));
    QCOMPARE(s[0], (kakijun::stroke_points{{10, 10}, {50, 10}, {90, 12}}));
    QCOMPARE(s[1], (kakijun::stroke_points{{10, 100}, {10, 200}}));
}

void tst_pad_strokes::eraser_cuts_and_removes()
{
    pads p;
    stroke(&p.pad, {{100, 50}, {300, 50}});   // cut in two by the eraser
    stroke(&p.pad, {{100, 150}, {140, 150}});  // rubbed out whole
    stroke(&p.pad, {{100, 300}, {300, 300}});  // not touched
    p.pad.set_pen_color(p.pad.ground());
    stroke(&p.pad, {{200, 20}, {200, 80}});
    stroke(&p.pad, {{90, 150}, {150, 150}});
    const kakijun::ink& s = p.pad.strokes();
    QCOMPARE(s.size(), size_t(3));
    // what is left of the first line: its two ends, each still showing on the picture
    QCOMPARE(s[0].front(), QPointF(100, 50));
    QVERIFY(s[0].back().x() < 196 && s[0].back().x() > 190);
    QVERIFY(s[1].front().x() > 204 && s[1].front().x() < 210);
    QCOMPARE(s[1].back(), QPointF(300, 50));
    QVERIFY(inked(p.pad, QPoint(150, 50)) && inked(p.pad, QPoint(250, 50)));
    QVERIFY(!inked(p.pad, QPoint(200, 50)) && !inked(p.pad, QPoint(120, 150)));
    QCOMPARE(s[2], (kakijun::stroke_points{{100, 300}, {300, 300}}));
}

void tst_pad_strokes::undo_clear_and_practice()
{
    pads p;
    stroke(&p.pad, {{10, 10}, {90, 10}});
    stroke(&p.pad, {{10, 50}, {90, 50}});
    p.pad.undo_stroke();
    QCOMPARE(p.pad.strokes().size(), size_t(1));
    p.pad.undo_stroke();  // twice is once
    QCOMPARE(p.pad.strokes().size(), size_t(1));
    stroke(&p.pad, {{10, 90}, {90, 90}});
    p.pad.clear();
    QVERIFY(p.pad.strokes().empty());
    p.pad.undo_stroke();  // back to before the latest stroke, as the picture
    QCOMPARE(p.pad.strokes().size(), size_t(1));
    QVERIFY(inked(p.pad, QPoint(50, 10)) && !inked(p.pad, QPoint(50, 90)));
    QFont f(QStringLiteral("IPAMincho"));
    f.setPixelSize(200);
    p.pad.set_text_font(f);
    p.pad.print_practice(QStringLiteral("十"));
    QVERIFY(p.pad.strokes().empty());  // the practice text is no stroke
}

void tst_pad_strokes::too_many_strokes_are_drawn_not_kept()
{
    pads p;
    p.pad.set_pen_width(1);
    const auto tiny = [&](int k) {
        const QPoint at(5 + (k % 49) * 10, 5 + (k / 49) * 8);
        stroke(&p.pad, {at, at + QPoint(3, 0)});
        return at;
    };
    for (int k = 0; k < drawing_pad::most_strokes; ++k) tiny(k);
    QCOMPARE(p.pad.strokes().size(), size_t(drawing_pad::most_strokes));
    QVERIFY(!p.pad.overfull());
    QTest::mouseClick(&p.pad, Qt::LeftButton, Qt::NoModifier, QPoint(450, 370));  // a click leaves no mark
    QVERIFY(!p.pad.overfull());
    const QPoint last = tiny(drawing_pad::most_strokes);
    QVERIFY(inked(p.pad, last + QPoint(1, 0)));  // the pad shows it ...
    QCOMPARE(p.pad.strokes().size(), size_t(drawing_pad::most_strokes));  // ... the strokes do not hold it
    QVERIFY(p.pad.overfull());
    p.pad.undo_stroke();  // back to the full pad it was before that stroke
    QVERIFY(!p.pad.overfull());
    QVERIFY(!inked(p.pad, last + QPoint(1, 0)));
    tiny(drawing_pad::most_strokes);
    tiny(drawing_pad::most_strokes + 1);
    p.pad.clear();
    QVERIFY(!p.pad.overfull());
    tiny(0);
    QCOMPARE(p.pad.strokes().size(), size_t(1));

    // the eraser cutting strokes in two cannot go past the limit either
    pads q;
    q.pad.set_pen_width(1);
    for (int k = 0; k < drawing_pad::most_strokes; ++k)
        stroke(&q.pad, {QPoint(10, 10 + k), QPoint(400, 10 + k)});
    QVERIFY(!q.pad.overfull());
    q.pad.set_pen_color(pad_ground);
    q.pad.set_pen_width(6);
    stroke(&q.pad, {QPoint(200, 5), QPoint(200, 300)});
    QCOMPARE(q.pad.strokes().size(), size_t(drawing_pad::most_strokes));
    QVERIFY(q.pad.overfull());
}

void tst_pad_strokes::a_long_stroke_is_thinned()
{
    pads p;
    p.pad.set_pen_width(1);
    // back and forth along a zigzag: 5000 points in one stroke
    std::vector<QPoint> drawn;
    for (int i = 0; i < 5000; ++i) drawn.push_back(QPoint(20 + (i % 400), 20 + (i / 400) * 20 + (i % 2)));
    QTest::mousePress(&p.pad, Qt::LeftButton, Qt::NoModifier, QPoint(19, 20));
    for (QPoint at : drawn) send(&p.pad, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at);
    QTest::mouseRelease(&p.pad, Qt::LeftButton, Qt::NoModifier, drawn.back());
    QCOMPARE(p.pad.strokes().size(), size_t(1));
    const kakijun::stroke_points& s = p.pad.strokes()[0];
    QVERIFY(s.size() <= size_t(drawing_pad::most_points));
    QVERIFY(s.size() > size_t(drawing_pad::most_points / 2));
    QCOMPARE(s.front(), QPointF(19, 20));
    QCOMPARE(s.back(), QPointF(drawn.back()));
    // every point kept is one drawn, in the order drawn
    size_t at = 0;
    for (size_t k = 1; k < s.size(); ++k) {
        while (at < drawn.size() && QPointF(drawn[at]) != s[k]) ++at;
        QVERIFY2(at < drawn.size(), "a point that was not drawn, or out of order");
    }
    QVERIFY(!p.pad.overfull());
    // the picture is the whole zigzag
    QVERIFY(inked(p.pad, drawn[4999]) && inked(p.pad, drawn[2500]) && inked(p.pad, drawn[10]));
}

FUDEMARU_TEST_MAIN(tst_pad_strokes)
#include "tst_pad_strokes.moc"
