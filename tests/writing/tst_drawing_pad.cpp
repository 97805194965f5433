/*
 * Drives a drawing surface with synthetic mouse events and checks the result by reading single
 * pixels from its picture, from the companion image that serves undo, and from a surface holding
 * ten shrunken copies. Most checks begin with one or more strokes, trigger an action, then compare
 * sampled points with the ground, pen or practice colours. The surface and its undo image are
 * built afresh around each test run and share one parent widget. The last tests build their own
 * surfaces and look at scaling and at drawing before a widget is shown.
 */
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/drawing_pad.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Here button is the one that changed and held is the state after the change: a press lists its
// own button in held, a release does not, and a move passes NoButton. The callers must keep to
// this, since the handlers can look at either value.
void send_mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// QTest::mouseMove carries no buttons: the move goes as a plain event
void move_with(QWidget* w, Qt::MouseButtons held, QPoint pos)
{
    send_mouse(w, QEvent::MouseMove, Qt::NoButton, held, pos);
}

// The move is split at the midpoint, so a stroke arrives as two segments. From (100, 200) to (300,
// 200) the pad sees moves to (200, 200) and then (300, 200).
void stroke(QWidget* pad, QPoint from, QPoint to)
{
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, from);
    move_with(pad, Qt::LeftButton, (from + to) / 2);
    move_with(pad, Qt::LeftButton, to);
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, to);
}

// The match is exact, with no tolerance for blended edge pixels, so sample points must lie well
// inside or well outside a line.
bool is(const QImage& img, QPoint at, const QColor& c)
{
    return img.pixelColor(at) == c;
}

// Collects the regions of the paint events sent to the watched widget. Returning false lets those
// events through, so the widget still paints itself.
struct paint_log : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

}  // namespace

// QTest finds the slots by name: init and cleanup run around each test function and each data row,
// and a slot ending in _data supplies the rows for its namesake. Rename such a pair together.
class tst_drawing_pad : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stroke_rules_data();
    void stroke_rules();
    void strokes_are_round_capped_in_pen_colour_and_width();
    void undo_twice_is_undo_once();
    void undo_after_clear_brings_back_the_drawing();
    void undo_before_any_stroke_leaves_the_pad();
    void clear_keeps_pen_and_moves_to_origin();
    void eraser_removes_lines_and_practice_text();
    void practice_text_is_grey_and_leaves_a_white_pen();
    void a_move_repaints_only_its_rectangle();
    void thumbnail_squeezes_the_whole_pad_data();
    void thumbnail_squeezes_the_whole_pad();
    void hidden_surfaces_keep_pictures();

private:
    // Owns pad and back through Qt's parent-child tree, so the two raw pointers below must not be
    // deleted separately.
    std::unique_ptr<QWidget> host;
    drawing_pad* pad = nullptr;
    picture_box* back = nullptr;
};

void tst_drawing_pad::init()
{
    host = std::make_unique<QWidget>();
    host->resize(600, 400);
    back = new picture_box(Qt::white, host.get());
    back->setGeometry(0, 0, 500, 380);
    back->hide();
    pad = new drawing_pad(host.get());
    pad->setGeometry(0, 0, 500, 380);
    // Must come before the first stroke, because the tests read the state stored at a press from
    // back.
    pad->set_undo_image(back);
    pad->set_pen_width(10);
    host->show();
    // Paint events reach only a window that is on screen, and the repaint test counts them.
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
}

void tst_drawing_pad::cleanup()
{
    // Deletes pad and back as children. Their pointers dangle until the next init assigns them
    // again.
    host.reset();
}

// First a stroke A along y = 50, then the action under test around y = 200.
void tst_drawing_pad::stroke_rules_data()
{
    QTest::addColumn<QString>("action");
    // marks says whether the action leaves a line along y = 200; undo_refreshed says whether it
    // stored a new undo image, one that already contains stroke A.
    QTest::addColumn<bool>("marks");
    QTest::addColumn<bool>("undo_refreshed");
    QTest::addRow("left alone") << "left" << true << true;
    QTest::addRow("left click without moving") << "click" << false << true;
    QTest::addRow("right button") << "right" << false << false;
    QTest::addRow("middle button") << "middle" << false << false;
    // With the right button already down, the left press neither starts a stroke nor touches the
    // undo image.
    QTest::addRow("right held, then left") << "right+left" << false << false;
    // The left press has already stored the undo image when the right press comes, so undo is
    // refreshed although the later moves draw nothing.
    QTest::addRow("left held, then right") << "left+right" << false << true;
    QTest::addRow("left released, moves without a press") << "no-press" << false << false;
}

void tst_drawing_pad::stroke_rules()
{
    QFETCH(QString, action);
    QFETCH(bool, marks);
    QFETCH(bool, undo_refreshed);
    stroke(pad, {50, 50}, {250, 50});
    QVERIFY(is(pad->picture(), {150, 50}, pen_white));
    QVERIFY(is(back->picture(), {150, 50}, pad_ground));  // the pad as stroke A began

    const QPoint a(100, 200), b(300, 200), mid(200, 200);
    if (action == "left") {
        stroke(pad, a, b);
    } else if (action == "click") {
        QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier, mid);
    } else if (action == "right" || action == "middle") {
        const Qt::MouseButton btn = action == "right" ? Qt::RightButton : Qt::MiddleButton;
        send_mouse(pad, QEvent::MouseButtonPress, btn, btn, a);
        move_with(pad, btn, mid);
        move_with(pad, btn, b);
        send_mouse(pad, QEvent::MouseButtonRelease, btn, Qt::NoButton, b);
    } else if (action == "right+left") {
        send_mouse(pad, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, a);
        send_mouse(pad, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, a);
        move_with(pad, Qt::LeftButton | Qt::RightButton, mid);
        move_with(pad, Qt::LeftButton | Qt::RightButton, b);
    } else if (action == "left+right") {
        send_mouse(pad, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, a);
        send_mouse(pad, QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, a);
        move_with(pad, Qt::LeftButton | Qt::RightButton, mid);
        move_with(pad, Qt::LeftButton | Qt::RightButton, b);
    } else if (action == "no-press") {
        // These moves report the left button as held, yet no press came after stroke A was
        // released. The button state of a move is therefore not enough to draw; the pad has to
        // remember that a stroke was begun.
        move_with(pad, Qt::LeftButton, mid);
        move_with(pad, Qt::LeftButton, b);
    }
    // One sample for each of the two moves: x = 150 lies between a and mid, x = 250 between mid
    // and b.
    QCOMPARE(is(pad->picture(), {150, 200}, pen_white), marks);
    QCOMPARE(is(pad->picture(), {250, 200}, pen_white), marks);
    if (!marks) {
        // no dot at the click either, and stroke A untouched
        QVERIFY(is(pad->picture(), a, pad_ground));
        QVERIFY(is(pad->picture(), mid, pad_ground));
        QVERIFY(is(pad->picture(), {150, 50}, pen_white));
    }
    // Stroke A can appear in back only if a press after it copied the pad, since the copy made at
    // its own press predates it.
    QCOMPARE(is(back->picture(), {150, 50}, pen_white), undo_refreshed);
}

void tst_drawing_pad::strokes_are_round_capped_in_pen_colour_and_width()
{
    pad->set_pen_color(QColor(255, 0, 0));
    pad->set_pen_width(20);
    stroke(pad, {100, 100}, {300, 100});
    const QImage& img = pad->picture();
    QVERIFY(is(img, {200, 100}, QColor(255, 0, 0)));
    // A width of 20 reaches 10 pixels to either side, so the line spans about y = 90 to 110; 92 is
    // inside and 113 clears the soft edge.
    QVERIFY(is(img, {200, 92}, QColor(255, 0, 0)));   // inside the 20-pixel width
    QVERIFY(is(img, {200, 113}, pad_ground));         // outside it
    QVERIFY(is(img, {92, 100}, QColor(255, 0, 0)));   // the round end reaches past the start point
    // The cap is a circle of radius 10 around (100, 100). (92, 100) is 8 away and painted; (90,
    // 90) is about 14 away and bare, though a square cap would reach that corner.
    QVERIFY(is(img, {90, 90}, pad_ground));           // but not its square corner
    QCOMPARE(pad->current_point(), QPoint(300, 100));
}

void tst_drawing_pad::undo_twice_is_undo_once()
{
    stroke(pad, {50, 50}, {250, 50});
    stroke(pad, {50, 150}, {250, 150});
    pad->undo_stroke();
    // A separate copy, so that the second undo cannot change the image it is compared with.
    const QImage once = pad->picture().copy();
    QVERIFY(is(once, {150, 50}, pen_white));
    QVERIFY(is(once, {150, 150}, pad_ground));
    pad->undo_stroke();
    QCOMPARE(pad->picture(), once);
}

void tst_drawing_pad::undo_after_clear_brings_back_the_drawing()
{
    stroke(pad, {50, 50}, {250, 50});
    stroke(pad, {50, 150}, {250, 150});
    pad->clear();
    QVERIFY(is(pad->picture(), {150, 50}, pad_ground));
    QVERIFY(is(back->picture(), {150, 50}, pen_white));  // Clear leaves the undo image alone
    pad->undo_stroke();
    QVERIFY(is(pad->picture(), {150, 50}, pen_white));
    // The undo image dates from the press of the second stroke, so undoing the clear restores the
    // first line but not the second.
    QVERIFY(is(pad->picture(), {150, 150}, pad_ground));
}

// No press has stored a state yet, so undo must leave the practice text standing and not load
// whatever back holds.
void tst_drawing_pad::undo_before_any_stroke_leaves_the_pad()
{
    pad->print_practice(u"旗"_qs);
    const QImage before = pad->picture().copy();
    pad->undo_stroke();
    QCOMPARE(pad->picture(), before);
}

void tst_drawing_pad::clear_keeps_pen_and_moves_to_origin()
{
    pad->set_pen_color(QColor(0, 0, 255));
    pad->set_pen_width(7);
    stroke(pad, {50, 50}, {250, 50});
    pad->clear();
    QCOMPARE(pad->current_point(), QPoint(0, 0));
    QCOMPARE(pad->pen_color(), QColor(0, 0, 255));
    QCOMPARE(pad->pen_width(), 7);
    // (499, 379) is the last pixel of the 500 by 380 pad, so the clear has to reach the far
    // corner.
    for (QPoint at : {QPoint(0, 0), QPoint(150, 50), QPoint(499, 379)}) QVERIFY(is(pad->picture(), at, pad_ground));
}

void tst_drawing_pad::eraser_removes_lines_and_practice_text()
{
    QFont f(u"ＭＳ 明朝"_qs);
    f.setPointSizeF(280);
    pad->set_text_font(f);
    pad->print_practice(u"旗"_qs);
    int grey = 0;
    for (int x = 0; x < 500; ++x)
        if (is(pad->picture(), {x, 150}, practice_grey)) ++grey;
    // Guards the test against passing for nothing: row 150 must really cross the glyph before its
    // erasure means anything.
    QVERIFY(grey > 0);
    // Drawn after the text because print_practice clears the pad first.
    stroke(pad, {0, 300}, {499, 300});
    pad->set_pen_color(pad->ground());
    // Centred on y = 150, a width of 400 covers y = -50 to 350, which takes in both the text row
    // and the line at 300.
    pad->set_pen_width(400);
    stroke(pad, {0, 150}, {499, 150});
    for (int x = 0; x < 500; x += 7) {
        QVERIFY(is(pad->picture(), {x, 150}, pad_ground));
        QVERIFY(is(pad->picture(), {x, 300}, pad_ground));
    }
}

void tst_drawing_pad::practice_text_is_grey_and_leaves_a_white_pen()
{
    stroke(pad, {50, 300}, {450, 300});
    // Taken after the stroke, so the final comparison shows that printing practice text does not
    // store a new undo image.
    const QImage undo_before = back->picture().copy();
    QFont f(u"ＭＳ 明朝"_qs);
    f.setPointSizeF(180);
    pad->set_text_font(f);
    pad->set_pen_color(pad->ground());  // the eraser was in use
    pad->print_practice(u"希望"_qs);
    const QImage& img = pad->picture();
    QVERIFY(is(img, {250, 300}, pad_ground));  // the pad was cleared first
    // the text stands at the top-left: grey in the upper left quarter, nothing in the lower right
    int grey_left = 0, other = 0;
    for (int y = 0; y < 380; ++y)
        for (int x = 0; x < 500; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == practice_grey && x < 240 && y < 260) ++grey_left;
            // Counts anything that is not ground, blended glyph edges included, in the columns
            // right of 490 and the rows below 300. Remains of the old line, which is 10 wide
            // around y = 300, would be counted too.
            if (c != pad_ground && (x > 490 || y > 300)) ++other;
        }
    QVERIFY(grey_left > 1000);
    QCOMPARE(other, 0);
    QCOMPARE(pad->pen_color(), pen_white);
    QCOMPARE(back->picture(), undo_before);
}

void tst_drawing_pad::a_move_repaints_only_its_rectangle()
{
    paint_log log;
    pad->installEventFilter(&log);
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, {100, 100});
    QApplication::processEvents();
    // Drops what the press itself painted, so that only the move is measured.
    log.painted = QRegion();
    move_with(pad, Qt::LeftButton, {130, 110});
    // Qt delivers the paint for a requested update from the event loop, so the loop must run
    // before the log is read.
    QApplication::processEvents();
    QVERIFY(!log.painted.isEmpty());
    const QRect r = log.painted.boundingRect();
    // The segment from (100, 100) to (130, 110) grown by the pen width of 10 on each side gives x
    // 90 to 140 and y 90 to 120, hence 51 by 31. A repaint of the whole pad would fail here.
    QVERIFY2(QRect(90, 90, 51, 31).contains(r), qPrintable(QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    pad->removeEventFilter(&log);
}

void tst_drawing_pad::thumbnail_squeezes_the_whole_pad_data()
{
    QTest::addColumn<float>("bairitu");
    QTest::addColumn<int>("k");
    QTest::addColumn<QRect>("cell");
    QTest::addRow("first, at design size") << 1.0f << 0 << QRect(0, 0, 200, 200);
    QTest::addRow("last of the upper row") << 1.0f << 4 << QRect(800, 0, 200, 200);
    QTest::addRow("second row") << 1.0f << 7 << QRect(400, 200, 200, 200);
    QTest::addRow("1.25: cells of 250") << 1.25f << 9 << QRect(1000, 250, 250, 250);
    // Cells are 200 times the factor, five to a row. Here 200 * 1920 / 1016 is 377.95, rounded to
    // 378, and k = 6 is column 1 of row 1, so the corner is (378, 378).
    QTest::addRow("1920 wide") << 1920.0f / 1016.0f << 6 << QRect(378, 378, 378, 378);
}

void tst_drawing_pad::thumbnail_squeezes_the_whole_pad()
{
    QFETCH(float, bairitu);
    QFETCH(int, k);
    QFETCH(QRect, cell);
    QCOMPARE(saved_answers::cell(k, bairitu), cell);

    const QSize pad_size(qRound(500 * bairitu), qRound(380 * bairitu));
    QImage drawing(pad_size, QImage::Format_RGB32);
    drawing.fill(pad_ground);
    // a white block over the right half of the upper half of the pad
    {
        QPainter p(&drawing);
        // The width is taken by subtraction so that the block reaches the right edge for odd sizes
        // too: a pad 945 wide is split into 472 and 473.
        p.fillRect(QRect(pad_size.width() / 2, 0, pad_size.width() - pad_size.width() / 2, pad_size.height() / 2), Qt::white);
    }
    saved_answers surface;
    surface.resize(qRound(1000 * bairitu), qRound(400 * bairitu));
    surface.save_thumbnail(k, drawing, bairitu);
    // Held by reference on purpose: the last check reads the same img after a second
    // save_thumbnail and expects the new content.
    const QImage& img = surface.picture();
    const int c = cell.width();
    const auto at = [&](double fx, double fy) { return cell.topLeft() + QPoint(int(fx * c), int(fy * c)); };
    // the square holds all of the pad: both halves in both directions, not a cut-out
    QCOMPARE(img.pixelColor(at(0.75, 0.25)), QColor(Qt::white));
    // Near the top right corner, to catch a cut-out or a centred copy that keeps its proportions.
    // The latter would fill only 0.76 of the cell's height and leave the top 0.12 bare.
    QCOMPARE(img.pixelColor(at(0.98, 0.02)), QColor(Qt::white));
    QCOMPARE(img.pixelColor(at(0.25, 0.25)), pad_ground);
    QCOMPARE(img.pixelColor(at(0.75, 0.75)), pad_ground);
    QCOMPARE(img.pixelColor(at(0.98, 0.55)), pad_ground);
    // the other cells stay bare
    for (int other = 0; other < 10; ++other) {
        if (other == k) continue;
        const QRect o = saved_answers::cell(other, bairitu);
        // Samples the spot where the white block would appear if the copy had gone to this cell or
        // spilled into it.
        QCOMPARE(img.pixelColor(o.topLeft() + QPoint(o.width() * 3 / 4, o.height() / 4)), pad_ground);
    }
    // a new copy replaces the cell
    drawing.fill(pad_ground);
    surface.save_thumbnail(k, drawing, bairitu);
    QCOMPARE(img.pixelColor(at(0.75, 0.25)), pad_ground);
}

void tst_drawing_pad::hidden_surfaces_keep_pictures()
{
    // a hidden box is drawn on before it is ever shown: its picture must already have its size
    QWidget w;
    saved_answers hidden(&w);
    hidden.setGeometry(0, 0, 1000, 400);
    hidden.hide();
    // Qt holds back the resize event of a hidden widget until it is shown, so a picture sized only
    // by that event would not have its size yet.
    QCOMPARE(hidden.picture().size(), QSize(1000, 400));
    QImage drawing(500, 380, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    hidden.save_thumbnail(3, drawing, 1.0f);
    w.show();
    hidden.show();
    QApplication::processEvents();
    // With factor 1, cell 3 starts at (600, 0) and is 200 wide, so (700, 100) is its centre. This
    // checks that the picture survived being shown; the grab below checks that the widget also
    // paints it.
    QCOMPARE(hidden.picture().pixelColor(700, 100), QColor(Qt::white));
    QCOMPARE(hidden.grab().toImage().pixelColor(700, 100), QColor(Qt::white));
}

FUDEMARU_TEST_MAIN(tst_drawing_pad)
#include "tst_drawing_pad.moc"
