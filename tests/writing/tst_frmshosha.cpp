/*
 * Runs the writing drill window from opening to the score screen on fakes for screen, sound,
 * random numbers, dialogs and navigation. The drill helper fills ten problems in the shared state,
 * builds the window, calls Form_Load and shows it; the tests then press buttons or menu items and
 * read back labels, pictures, enabled states and the calls the fakes recorded. What the window
 * reads while loading, such as display size, font or random script, must be set before open(). The
 * question order is shuffled unless a plan is loaded, so tests find the current problem through
 * p().
 */
#include "core/drill_plan.h"
#include "core/problem_set.h"
#include "core/scaling.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"
#include "writing/drawing_pad.h"
#include "writing/frmfutosa.h"
#include "writing/frmshosha.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace {

// iti counts characters from 1 and mojisu is the length of the marked part. For とりのすをみる the pair
// 4, 1 picks す, whose answer is 巣.
struct typed_problem {
    const char16_t* mondai;
    const char16_t* kotae;
    int iti;
    int mojisu;
};

const typed_problem sample[10] = {
    {u"はたをふる", u"旗", 1, 2},         {u"せきにすわる", u"席", 1, 2},
    {u"まつのきがある", u"松", 1, 2},     {u"うめのはながさく", u"梅", 1, 2},
    {u"とりのすをみる", u"巣", 4, 1},     {u"きぼうをもつ", u"希望", 1, 3},
    {u"はなたばをもらう", u"花束", 1, 4}, {u"りくにあがる", u"陸", 1, 2},
    {u"ゆうきをだす", u"勇気", 1, 3},     {u"ねったいのしま", u"熱帯", 1, 4},
};

// The event is built by hand so that it carries the buttons held during the move. Its own button
// is NoButton because a move presses nothing; held is what lets a widget tell a drag from a plain
// hover. sendEvent delivers at once, so the widget has handled the move when this returns.
void move_with(QWidget* w, Qt::MouseButtons held, QPoint pos)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Two moves, one to the midpoint and one to the end. From (50, 50) to (250, 50) the midpoint is
// (150, 50), the pixel that several tests look at to see whether the line is there.
void stroke(QWidget* pad, QPoint from, QPoint to)
{
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, from);
    move_with(pad, Qt::LeftButton, (from + to) / 2);
    move_with(pad, Qt::LeftButton, to);
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, to);
}

// The whole drill on fakes, with the sample set loaded.
struct drill {
    // Declared before f and so destroyed after it: the window was built on t.app and must go
    // first.
    test_program t;
    std::unique_ptr<frmshosha> f;

    // With show false nothing is built yet, so a test can still change the font, margins or random
    // script that loading will read, and then call open() itself. The default display of 1016 by
    // 700 gives scale 1, so design coordinates are also pixels.
    explicit drill(QSize display = QSize(1016, 700), bool show = true)
    {
        t.screen.rect = QRect(QPoint(0, 0), display);
        for (int i = 0; i < 10; ++i) {
            t.st.problems[i].mondai = QString::fromUtf16(sample[i].mondai);
            t.st.problems[i].kotae = QString::fromUtf16(sample[i].kotae);
            t.st.problems[i].iti = int16_t(sample[i].iti);
            t.st.problems[i].mojisu = int16_t(sample[i].mojisu);
        }
        t.st.oto = true;
        if (show) open();
    }
    // Can be called again on the same state. The new window is constructed before the assignment
    // destroys the old one, and Form_Load runs after that. Waiting for exposure matters because
    // later checks use isVisible(), mouse events and painted pixels.
    void open()
    {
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
    QAction* a(const char* name) const { return w<QAction>(name); }
    QPushButton* b(const char* name) const { return w<QPushButton>(name); }
    QLabel* l(const char* name) const { return w<QLabel>(name); }
    drawing_pad* pad() const { return w<drawing_pad>("pickotae"); }
    saved_answers* saved() const { return w<saved_answers>("pichozon"); }
    // question() is the zero-based position in the drill and order() maps it to a slot in
    // problems, so this is the slot on screen.
    int p() const { return f->order()[f->question()]; }
    // Identical slots make the content independent of the shuffled order: whichever problem comes
    // up first, the same text is on screen.
    void all_slots(const QString& mondai, const QString& kotae, int iti, int mojisu)
    {
        for (int i = 0; i < 10; ++i) {
            t.st.problems[i].mondai = mondai;
            t.st.problems[i].kotae = kotae;
            t.st.problems[i].iti = int16_t(iti);
            t.st.problems[i].mojisu = int16_t(mojisu);
        }
    }
    // enabled state of Check, and of the four marking controls (which must agree)
    bool check_on() const
    {
        // qFatal rather than QVERIFY, since QVERIFY contains a plain return and can't be used in a
        // function that returns a value.
        const bool on = b("cmdtasikame")->isEnabled();
        if (a("mnutasikame")->isEnabled() != on) qFatal("check button and menu disagree");
        return on;
    }
    bool marks_on() const
    {
        const bool on = b("cmdmaru")->isEnabled();
        for (const char* n : {"mnumaru", "mnubatu"})
            if (a(n)->isEnabled() != on) qFatal("marking menu disagrees");
        if (b("cmdbatu")->isEnabled() != on) qFatal("marking buttons disagree");
        return on;
    }
};

// Looks at every second pixel in both directions, so a solid 40 by 40 patch counts 400 of its 1600
// pixels. The thresholds of the callers are in these sampled units.
int count_colour(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}

// Inclusive bounds, because bottom() and right() of a QRect name the last row and column inside
// it. The match is exact white, so blended edge pixels don't count.
bool white_somewhere(const QImage& img, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == QColor(Qt::white)) return true;
    return false;
}

float d_scale(QSize display)
{
    drill d(display);
    return d.f->scale();
}

}  // namespace

class tst_frmshosha : public QObject {
    Q_OBJECT
private slots:
    void plan_asked_in_order_then_score();
    void layout_data();
    void layout();
    void bottom_row_and_ring_inside_data();
    void bottom_row_and_ring_inside();
    void looks();
    void menus_in_order();
    void menu_items_run_the_button_operations_data();
    void menu_items_run_the_button_operations();
    void state_table();
    void next_without_marking_keeps_marks_enabled();
    void score_never_above_ten();
    void practice_effects();
    void sounds_follow_oto_data();
    void sounds_follow_oto();
    void labels_through_the_drill();
    void answer_fonts_data();
    void answer_fonts();
    void display_font_is_applied();
    void end_question_at_most_once_data();
    void end_question_at_most_once();
    void highlight_data();
    void highlight();
    void back_end_and_help();
    void reopening_starts_again();
    void thumbnails_come_from_check();
    void undo_after_next();
    void width_tool_uses_the_chooser();
    void colour_tool();
    void saved_answers_lie_over_the_upper_part();
    void stroke_segment_cost_at_1920x1080_data();
    void stroke_segment_cost_at_1920x1080();
    void highlight_sits_on_the_bundled_targets_data();
    void highlight_sits_on_the_bundled_targets();
};

// by_width says which side limits the scale. At 1920 wide the width asks for 1920 / 1016 = 1.89,
// and 670 times that is about 1266 rows: 1300 has room for it, 1080 does not. 1024 x 768 needs
// about 675 rows and keeps the width rule.
void tst_frmshosha::layout_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<bool>("by_width");
    QTest::addRow("design width") << QSize(1016, 720) << true;
    QTest::addRow("doubled") << QSize(2032, 1400) << true;
    QTest::addRow("1.25, halves to even") << QSize(1270, 900) << true;
    QTest::addRow("1920, tall") << QSize(1920, 1300) << true;
    QTest::addRow("1920 x 1080: too low for the width") << QSize(1920, 1080) << false;
    QTest::addRow("1366 x 768") << QSize(1366, 768) << false;
    QTest::addRow("1024 x 768") << QSize(1024, 768) << true;
}

void tst_frmshosha::layout()
{
    QFETCH(QSize, display);
    QFETCH(bool, by_width);
    drill d(display);
    const int width = display.width();
    const QSize client = d.f->centralWidget()->size();
    QCOMPARE(client.width(), width);
    QCOMPARE(d.f->width(), width);
    // Even when the height decides, the window still fills the display's width; just the scale
    // drops. The height used is that of the central widget, without menu bar and frame, not the
    // display's.
    const float bairitu = by_width ? float(width) / 1016.0f : float(client.height()) / 670.0f;
    QCOMPARE(d.f->scale(), bairitu);
    // the row of buttons is always on the screen
    QVERIFY(d.w("cmdtugi")->geometry().bottom() < client.height());
    QVERIFY(d.w("pictool")->geometry().right() < client.width());
    // Positions in the design at scale 1. A font of 0 means that the size isn't checked in this
    // table. The tool buttons are placed relative to pictool, which is why their left edge is 10
    // and not 910.
    struct row { const char* name; int l, t, w, h; double font; };
    const row rows[] = {
        {"lblkai", 100, 20, 300, 60, 30},      {"lblten", 600, 20, 300, 60, 30},
        {"lblmondai", 50, 80, 900, 100, 64},   {"lblkotae", 0, 180, 400, 300, 0},
        {"picback", 0, 180, 500, 380, 0},      {"pickotae", 400, 180, 500, 380, 0},
        {"pichozon", 0, 0, 1000, 400, 0},      {"pictool", 900, 180, 100, 380, 0},
        {"cmdtasikame", 100, 580, 200, 70, 24}, {"cmdmaru", 330, 580, 70, 70, 0},
        {"cmdbatu", 430, 580, 70, 70, 0},      {"cmdrensyu", 530, 580, 150, 70, 20},
        {"cmdtugi", 700, 580, 150, 70, 24},    {"cmdsen", 10, 10, 80, 30, 12},
        {"cmdkesu", 10, 50, 80, 30, 12},       {"cmdyarinaosi", 10, 90, 80, 30, 10},
        {"cmdclear", 10, 130, 80, 30, 12},     {"cmdfutosa", 10, 170, 80, 30, 12},
        {"cmdcolor", 10, 210, 80, 30, 12},
    };
    for (const row& r : rows) {
        QWidget* c = d.w(r.name);
        // Each number is scaled and rounded by itself. At 1.25 cmdbatu gets left 538 (537.5) and
        // width 88 (87.5); scaling its right edge, 500 to 625, and subtracting would give a width
        // of 87.
        const QRect expected(scaled(r.l, bairitu), scaled(r.t, bairitu), scaled(r.w, bairitu), scaled(r.h, bairitu));
        QVERIFY2(c->geometry() == expected, r.name);
        if (r.font > 0) QVERIFY2(qFuzzyCompare(float(c->font().pointSizeF()), float(r.font) * bairitu), r.name);
    }
    if (display == QSize(1270, 900)) {
        // 80 x 30 at 12.5: 100 x 38 (37.5 up to even), left 12 (12.5 down to even)
        QCOMPARE(d.w("cmdsen")->geometry(), QRect(12, 12, 100, 38));
        QCOMPARE(d.pad()->pen_width(), 12);
    }
    QVERIFY(d.w("cmdsen")->parentWidget() == d.w("pictool"));
    QVERIFY(qFuzzyCompare(float(d.l("lblkana")->font().pointSizeF()), 64.0f * bairitu));
    QCOMPARE(d.pad()->pen_width(), int(scaled(10, bairitu)));
    QCOMPARE(d.pad()->picture().size(), d.pad()->size());
    QCOMPARE(d.saved()->picture().size(), d.saved()->size());
}

void tst_frmshosha::bottom_row_and_ring_inside_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QMargins>("frame");
    // Four displays, once bare and once with a frame of 1 pixel left and right, 20 on top and 5
    // below. The frame takes room from the client area, so a layout that ignores it would run off
    // the bottom.
    for (const QSize& d : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080), QSize(1366, 768)}) {
        QTest::addRow("%dx%d, no window manager", d.width(), d.height()) << d << QMargins();
        QTest::addRow("%dx%d, framed as openbox does", d.width(), d.height()) << d << QMargins(1, 20, 1, 5);
    }
}

// What is drawn: below the bottom row of buttons, with the orange ring round ○
// showing, and right of the tool panel, the last rows and columns of the
// client area are bare ground.
void tst_frmshosha::bottom_row_and_ring_inside()
{
    QFETCH(QSize, display);
    QFETCH(QMargins, frame);
    drill d(display, false);
    fake_handwriting reader;  // with it come the ring and かきじゅん
    d.t.app.reader = &reader;
    d.t.screen.margins = frame;
    d.open();
    QWidget* ring = d.f->findChild<QWidget*>(QStringLiteral("ringmaru"));
    QVERIFY(ring);
    // Shown and raised by hand, so the test doesn't depend on what makes the ring appear and
    // nothing covers it in the picture.
    ring->show();
    ring->raise();
    QWidget* client = d.f->centralWidget();
    // grab() paints the widget with its children. RGB32 drops the alpha channel, so the comparison
    // with the opaque ground colour rests on red, green and blue alone.
    const QImage shot = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor ground(192, 255, 192);
    // the lowest and the rightmost pixel that is not ground
    int lowest = -1, rightmost = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) != ground) {
                lowest = std::max(lowest, y);
                rightmost = std::max(rightmost, x);
            }
    const int margin = 6;
    // Without lowest >= 0 a picture of bare ground would pass, since -1 is below the limit. For a
    // height of 700 the last row that may be painted is 693.
    QVERIFY2(lowest >= 0 && lowest < shot.height() - margin,
             qPrintable(QStringLiteral("drawn down to row %1 of %2").arg(lowest).arg(shot.height())));
    QVERIFY2(rightmost < shot.width() - margin,
             qPrintable(QStringLiteral("drawn up to column %1 of %2").arg(rightmost).arg(shot.width())));
    // the ring is drawn whole: orange on its bottom edge, under the buttons' row
    const QRect r = ring->geometry();
    int orange = 0;
    // This is the row just above the ring's last one, tested with a tolerance because drawn edges
    // are blended. More than half of the width has to be orange, so a ring cut off at the bottom
    // fails.
    for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = shot.pixelColor(x, r.bottom() - 1);
        if (c.red() == 255 && c.green() > 100 && c.green() < 160 && c.blue() < 40) ++orange;
    }
    QVERIFY2(orange > r.width() / 2, qPrintable(QStringLiteral("%1 orange pixels on the ring's bottom edge").arg(orange)));
    // The ring's last row is the lowest thing drawn, so it and not the buttons decides how much
    // room the layout has to keep at the bottom.
    QCOMPARE(lowest, r.bottom());
    QVERIFY(d.w("cmdtugi")->geometry().bottom() < r.bottom());
}

void tst_frmshosha::looks()
{
    drill d;
    QCOMPARE(d.f->windowTitle(), u"ペンギンノート　４年"_qs);
    QVERIFY(!(d.f->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(d.f->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(d.f->minimumSize(), d.f->maximumSize());
    QCOMPARE(d.f->centralWidget()->palette().color(QPalette::Window), QColor(192, 255, 192));
    const auto text = [&](const char* n) { return d.w(n)->palette().color(QPalette::WindowText); };
    const auto ground = [&](const char* n) { return d.w(n)->palette().color(QPalette::Button); };
    QCOMPARE(text("lblkai"), QColor(0, 0, 255));
    QCOMPARE(text("lblten"), QColor(255, 0, 255));
    QCOMPARE(text("lblkotae"), QColor(255, 0, 0));
    QCOMPARE(text("lblkana"), QColor(255, 0, 0));
    QCOMPARE(d.l("lblkana")->palette().color(QPalette::Window), QColor(0, 255, 255));
    QVERIFY(d.l("lblkana")->autoFillBackground());
    for (const char* n : {"lblkai", "lblten", "lblmondai", "lblkotae"}) QVERIFY2(!d.w(n)->autoFillBackground(), n);
    for (const char* n : {"lblkai", "lblten"}) {
        QCOMPARE(d.w(n)->font().family(), u"ＭＳ 明朝"_qs);
        QVERIFY(d.w(n)->font().bold());
        QVERIFY(d.l(n)->alignment() & Qt::AlignHCenter);
    }
    QVERIFY(d.l("lblkotae")->alignment() & Qt::AlignHCenter);
    QVERIFY(d.l("lblmondai")->alignment() & Qt::AlignLeft);
    for (const char* n : {"cmdtasikame", "cmdmaru", "cmdbatu", "cmdrensyu", "cmdtugi"}) QCOMPARE(ground(n), QColor(255, 255, 0));
    for (const char* n : {"cmdsen", "cmdkesu", "cmdyarinaosi", "cmdclear", "cmdfutosa", "cmdcolor"}) QCOMPARE(ground(n), QColor(0, 255, 255));
    QCOMPARE(d.w("pictool")->palette().color(QPalette::Window), QColor(0, 255, 0));
    QCOMPARE(d.b("cmdtasikame")->font().family(), u"ＭＳ 明朝"_qs);  // the window's own face
    QCOMPARE(d.pad()->picture().pixelColor(10, 10), QColor(0, 128, 0));
    QCOMPARE(d.pad()->pen_color(), QColor(255, 255, 255));
    QCOMPARE(d.w<picture_box>("picback")->picture().pixelColor(10, 10), QColor(255, 255, 255));
    QVERIFY(d.w("picback")->isHidden());
    QVERIFY(d.saved()->isHidden());
    QCOMPARE(d.saved()->picture().pixelColor(10, 10), QColor(0, 128, 0));

    struct caption { const char* name; const char16_t* text; const char16_t* tip; };
    const caption captions[] = {
        {"cmdtasikame", u"たしかめ", u"答えをたしかめます。"}, {"cmdmaru", u"", u"答えが合っていたらおす。"},
        {"cmdbatu", u"", u"まちがえたときにおす。"}, {"cmdrensyu", u"れんしゅう", u"かんじのれんしゅうをするときにおす。"},
        {"cmdtugi", u"つぎ", u"つぎのもんだいを出すときにおす。"}, {"cmdsen", u"せん", u"せんをかく。"},
        {"cmdkesu", u"けしごむ", u"せんをけす。"}, {"cmdyarinaosi", u"やりなおす", u"今かいたものをけす。"},
        {"cmdclear", u"けす", u"ぜんぶけす。"}, {"cmdfutosa", u"線の太さ", u"せんの太さをかえる。"},
        {"cmdcolor", u"線の色", u"せんの色をかえる。"},
    };
    for (const caption& c : captions) {
        QCOMPARE(d.b(c.name)->text(), QString::fromUtf16(c.text));
        QCOMPARE(d.b(c.name)->toolTip(), QString::fromUtf16(c.tip));
    }
    // pictures instead of text: their own names for assistive technology
    QCOMPARE(d.b("cmdmaru")->accessibleName(), u"○"_qs);
    QCOMPARE(d.b("cmdbatu")->accessibleName(), u"×"_qs);
    for (const char* n : {"pickotae", "pictool", "pichozon"}) QVERIFY2(!d.w(n)->accessibleName().isEmpty(), n);
    QCOMPARE(d.b("cmdmaru")->iconSize(), QSize(32, 32));
    const QImage maru = maru_picture().toImage();
    const QImage batu = batu_picture().toImage();
    QCOMPARE(maru.size(), QSize(32, 32));
    QCOMPARE(batu.size(), QSize(32, 32));
    // Pixels are picked where the 32 by 32 picture is unambiguous: the upper middle of the face,
    // an eye, the crossing of ×, and the gap above it, which has to be transparent.
    const QColor face = maru.pixelColor(16, 6);
    QVERIFY(face.red() > 200 && face.green() > 180 && face.blue() < 60);  // yellow face
    QCOMPARE(maru.pixelColor(11, 11), QColor(Qt::black));                 // an eye
    QCOMPARE(batu.pixelColor(16, 16), QColor(Qt::black));                 // the crossing
    QCOMPARE(batu.pixelColor(16, 3).alpha(), 0);
}

void tst_frmshosha::menus_in_order()
{
    drill d;
    QStringList top;
    for (QAction* a : d.f->menuBar()->actions()) top << a->text();
    QCOMPARE(top, (QStringList{u"えらぶ"_qs, u"きのう"_qs, u"保存した答え"_qs, u"使い方"_qs}));
    QVERIFY(!d.a("mnuhelp")->menu());
    const auto items = [&](const char* menu) {
        QStringList out;
        // Separators become a dash in the list, so their places are compared along with the texts.
        for (QAction* a : d.w<QMenu>(menu)->actions()) out << (a->isSeparator() ? u"-"_qs : a->text());
        return out;
    };
    QCOMPARE(items("mnufile"), (QStringList{u"たしかめる"_qs, "-", u"○"_qs, u"×"_qs, "-", u"れんしゅうする"_qs, "-",
                                            u"つぎの問題"_qs, "-", u"もどる"_qs, u"おわり"_qs}));
    QCOMPARE(items("mnukinou"), (QStringList{u"せんをかく"_qs, u"けしごむ"_qs, u"やりなおす"_qs, u"きれいにする"_qs,
                                             u"太さをかえる"_qs, u"色をかえる"_qs}));
    QCOMPARE(items("mnuh"), (QStringList{u"今までの答えを出す"_qs, u"答えをかくす"_qs}));
}

void tst_frmshosha::menu_items_run_the_button_operations_data()
{
    QTest::addColumn<QString>("via");
    QTest::addRow("buttons") << "button";
    QTest::addRow("menu items") << "menu";
}

// Both rows run the same script with the same expectations, once through click() and once through
// trigger(). A menu item wired to the wrong operation shows up in the checks that follow it.
void tst_frmshosha::menu_items_run_the_button_operations()
{
    QFETCH(QString, via);
    drill d;
    const bool menu = via == "menu";
    const auto run = [&](const char* button, const char* item) {
        if (menu) d.a(item)->trigger();
        else d.b(button)->click();
    };
    // Check, ○, Next, ×, Practice
    stroke(d.pad(), {50, 50}, {250, 50});
    run("cmdtasikame", "mnutasikame");
    QCOMPARE(d.l("lblkotae")->text(), d.t.st.problems[d.p()].kotae);
    run("cmdmaru", "mnumaru");
    QCOMPARE(d.l("lblkotae")->text(), u"○"_qs);
    QCOMPARE(d.t.st.seikai_su, int16_t(1));
    run("cmdtugi", "mnutugi");
    QCOMPARE(d.f->question(), int16_t(1));
    run("cmdtasikame", "mnutasikame");
    run("cmdbatu", "mnubatu");
    QCOMPARE(d.l("lblkotae")->text(), u"×"_qs);
    run("cmdrensyu", "mnurensyu");
    QVERIFY(count_colour(d.pad()->picture(), QColor(128, 128, 128)) > 200);  // the practice text
    QCOMPARE(d.t.snd.played, (QStringList{"seikai.wav", "matigai.wav"}));
    // tools: eraser, pen, undo, clear
    run("cmdkesu", "mnukesigomu");
    // The eraser is the pen set to the pad's ground colour; switching back to the pen gives white.
    QCOMPARE(d.pad()->pen_color(), QColor(0, 128, 0));
    run("cmdsen", "mnusen");
    QCOMPARE(d.pad()->pen_color(), QColor(255, 255, 255));
    stroke(d.pad(), {50, 300}, {250, 300});
    run("cmdyarinaosi", "mnuyarinaosu");
    QCOMPARE(d.pad()->picture().pixelColor(150, 300), QColor(0, 128, 0));
    // Drawn anew after the undo, otherwise the check after clearing would pass on an already empty
    // spot.
    stroke(d.pad(), {50, 300}, {250, 300});
    run("cmdclear", "mnuclear");
    QCOMPARE(d.pad()->picture().pixelColor(150, 300), QColor(0, 128, 0));
    d.t.dlg.color_answer = QColor(1, 2, 3);
    run("cmdcolor", "mnucolor");
    QCOMPARE(d.pad()->pen_color(), QColor(1, 2, 3));
    QCOMPARE(d.t.dlg.color_calls, 1);
}

// Walks the states in order. Writing has Check on and the marks off, Answer shown has the reverse,
// Marked has both off; Next from Marked returns to Writing.
void tst_frmshosha::state_table()
{
    drill d;
    // Writing
    QVERIFY(d.check_on());
    QVERIFY(!d.marks_on());
    QVERIFY(d.l("lblkotae")->text().isEmpty());
    // Answer shown
    d.b("cmdtasikame")->click();
    QVERIFY(!d.check_on());
    QVERIFY(d.marks_on());
    QCOMPARE(d.l("lblkotae")->text(), d.t.st.problems[d.p()].kotae);
    d.a("mnutasikame")->trigger();  // a second Check does nothing
    d.b("cmdtasikame")->click();
    QVERIFY(d.marks_on());
    // Marked
    d.b("cmdmaru")->click();
    QVERIFY(!d.check_on());
    QVERIFY(!d.marks_on());
    // Three late presses on disabled controls, two of ○ and one of ×. The count stays 1, the label
    // keeps ○ and no second sound is played, so the first mark stands.
    d.b("cmdmaru")->click();
    d.a("mnumaru")->trigger();
    d.a("mnubatu")->trigger();
    QCOMPARE(d.t.st.seikai_su, int16_t(1));
    QCOMPARE(d.l("lblkotae")->text(), u"○"_qs);
    QCOMPARE(d.t.snd.played, QStringList{"seikai.wav"});
    // Practice, tools, saved answers stay available in every state
    for (const char* n : {"cmdrensyu", "cmdtugi", "cmdsen", "cmdkesu", "cmdyarinaosi", "cmdclear", "cmdfutosa", "cmdcolor"})
        QVERIFY2(d.b(n)->isEnabled(), n);
    for (const char* n : {"mnurensyu", "mnutugi", "mnudasu", "mnukakusu", "mnumodoru", "mnuend", "mnuhelp"})
        QVERIFY2(d.a(n)->isEnabled(), n);
    d.b("cmdrensyu")->click();
    QVERIFY(!d.check_on());
    QVERIFY(!d.marks_on());
    // Next: Writing again
    d.b("cmdtugi")->click();
    QVERIFY(d.check_on());
    QVERIFY(!d.marks_on());
    QVERIFY(d.l("lblkotae")->text().isEmpty());
}

void tst_frmshosha::next_without_marking_keeps_marks_enabled()
{
    drill d;
    // Next turns Check on and clears the answer, but it doesn't touch the four marking controls.
    // After Check and Next without a mark both groups are therefore enabled together, a
    // combination that the state table doesn't contain.
    d.b("cmdtasikame")->click();
    d.b("cmdtugi")->click();
    QVERIFY(d.check_on());
    QVERIFY(d.marks_on());  // left as they were
    d.b("cmdmaru")->click();  // counts, before this question's Check
    QCOMPARE(d.t.st.seikai_su, int16_t(1));
    // One right out of ten questions: 1 * 100 / 10 = 10.
    QCOMPARE(d.l("lblten")->text(), u"10点"_qs);
    QVERIFY(!d.marks_on());
    d.b("cmdtasikame")->click();
    QVERIFY(d.marks_on());  // enabled once more
}

void tst_frmshosha::score_never_above_ten()
{
    drill d;
    d.t.ask.script = {answer::no};
    for (int q = 0; q < 10; ++q) {
        // The first of the three rounds does the work. ○ switches off the marks and Check stays
        // off until Next, so rounds two and three press disabled controls and the count after
        // question q is q + 1.
        for (int tries = 0; tries < 3; ++tries) {
            d.b("cmdtasikame")->click();
            d.b("cmdmaru")->click();
            d.a("mnumaru")->trigger();
        }
        QCOMPARE(d.t.st.seikai_su, int16_t(q + 1));
        if (q < 9) d.b("cmdtugi")->click();
    }
    QCOMPARE(d.l("lblten")->text(), u"100点"_qs);
    d.b("cmdtugi")->click();
    QCOMPARE(d.t.st.seikai_su, int16_t(10));
    QCOMPARE(d.t.nav.calls, QStringList{"score"});
}

void tst_frmshosha::practice_effects()
{
    drill d;
    // A colour other than the default white, so the white found after Practice must have been set
    // by Practice itself.
    d.pad()->set_pen_color(QColor(9, 9, 9));
    stroke(d.pad(), {50, 350}, {450, 350});
    d.b("cmdtasikame")->click();
    const bool marks_before = d.marks_on();
    d.b("cmdrensyu")->click();
    QCOMPARE(d.marks_on(), marks_before);  // no enabled state changes
    QVERIFY(!d.check_on());
    QCOMPARE(d.pad()->picture().pixelColor(250, 350), QColor(0, 128, 0));  // the pad was cleared
    QVERIFY(count_colour(d.pad()->picture(), QColor(128, 128, 128)) > 200);
    QCOMPARE(d.pad()->pen_color(), QColor(255, 255, 255));
    // ○ after practice: shown, no point, no sound, the score label rewritten
    d.b("cmdmaru")->click();
    QCOMPARE(d.l("lblkotae")->text(), u"○"_qs);
    // Once Practice was used on a question, ○ still works as a mark but earns nothing: seikai_su
    // stays 0. Next lifts this, as the clicks further down show.
    QCOMPARE(d.t.st.seikai_su, int16_t(0));
    QVERIFY(d.t.snd.played.isEmpty());
    QCOMPARE(d.l("lblten")->text(), u"0点"_qs);
    // the next question counts again
    d.b("cmdtugi")->click();
    d.b("cmdtasikame")->click();
    d.b("cmdmaru")->click();
    QCOMPARE(d.t.st.seikai_su, int16_t(1));
    QCOMPARE(d.t.snd.played, QStringList{"seikai.wav"});
}

void tst_frmshosha::sounds_follow_oto_data()
{
    QTest::addColumn<bool>("oto");
    QTest::addColumn<bool>("practice");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QStringList>("played");
    // Practice silences ○ and takes its point away, but × sounds as usual. Switching oto off
    // silences both marks without touching the score.
    QTest::addRow("○, sound on") << true << false << "maru" << QStringList{"seikai.wav"};
    QTest::addRow("×, sound on") << true << false << "batu" << QStringList{"matigai.wav"};
    QTest::addRow("○ after practice") << true << true << "maru" << QStringList{};
    QTest::addRow("× after practice") << true << true << "batu" << QStringList{"matigai.wav"};
    QTest::addRow("○, sound off") << false << false << "maru" << QStringList{};
    QTest::addRow("×, sound off") << false << false << "batu" << QStringList{};
    QTest::addRow("× after practice, sound off") << false << true << "batu" << QStringList{};
}

void tst_frmshosha::sounds_follow_oto()
{
    QFETCH(bool, oto);
    QFETCH(bool, practice);
    QFETCH(QString, mark);
    QFETCH(QStringList, played);
    drill d;
    d.t.st.oto = oto;
    if (practice) d.b("cmdrensyu")->click();
    d.b("cmdtasikame")->click();
    d.b(mark == "maru" ? "cmdmaru" : "cmdbatu")->click();
    QCOMPARE(d.t.snd.played, played);
    QCOMPARE(d.t.st.seikai_su, int16_t(mark == "maru" && !practice ? 1 : 0));
    if (mark == "batu") QVERIFY(d.l("lblten")->text().isEmpty());  // × leaves the score label alone
}

void tst_frmshosha::labels_through_the_drill()
{
    drill d;
    QCOMPARE(d.l("lblkai")->text(), u"だい1もん"_qs);
    QVERIFY(d.l("lblten")->text().isEmpty());
    QCOMPARE(d.l("lblmondai")->text(), d.t.st.problems[d.p()].mondai);
    QCOMPARE(d.t.st.futosa, int16_t(2));
    d.b("cmdtugi")->click();
    QCOMPARE(d.l("lblten")->text(), u"0点"_qs);
    for (int n = 2; n <= 10; ++n) {
        QCOMPARE(d.l("lblkai")->text(), QStringLiteral("だい %1 もん").arg(n));
        QCOMPARE(d.l("lblmondai")->text(), d.t.st.problems[d.p()].mondai);
        d.b("cmdtasikame")->click();
        // ○ on the odd questions 3, 5, 7 and 9 gives four right answers, hence 40 at the end. Next
        // isn't pressed on question 10, so the closing question doesn't come up.
        if (n % 2) d.b("cmdmaru")->click();
        if (n < 10) d.b("cmdtugi")->click();
    }
    QCOMPARE(d.l("lblten")->text(), u"40点"_qs);
    // each problem once
    std::array<int16_t, 10> seen = d.f->order();
    // Sorted, the order has to be exactly 0 to 9, which rules out both a repeated and a missing
    // problem.
    std::sort(seen.begin(), seen.end());
    QCOMPARE(seen, (std::array<int16_t, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

void tst_frmshosha::answer_fonts_data()
{
    QTest::addColumn<QString>("kotae");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("label");
    QTest::addColumn<double>("pad");
    // One character gets the large size; two characters or none get the smaller one. The sizes
    // scale with the window: 200 and 280 become 400 and 560 at 2032 wide.
    QTest::addRow("one character") << u"旗"_qs << 1016 << 200.0 << 280.0;
    QTest::addRow("two characters") << u"希望"_qs << 1016 << 120.0 << 180.0;
    QTest::addRow("empty") << QString() << 1016 << 120.0 << 180.0;
    QTest::addRow("one character, doubled") << u"旗"_qs << 2032 << 400.0 << 560.0;
    QTest::addRow("two characters, doubled") << u"希望"_qs << 2032 << 240.0 << 360.0;
}

void tst_frmshosha::answer_fonts()
{
    QFETCH(QString, kotae);
    QFETCH(int, width);
    QFETCH(double, label);
    QFETCH(double, pad);
    drill d(QSize(width, width * 700 / 1016), false);
    d.all_slots(u"かわであそぶ"_qs, kotae, 1, 2);
    d.t.st.problems[0].kotae = u"二字"_qs;  // slot 0 differs: the font follows the question on screen
    d.t.rnd.script = std::deque<float>(9, 0.0f);  // problem 0 first
    d.open();
    QCOMPARE(d.p(), 0);
    // Slot 0 holds two characters, so the first question shows the smaller size. After Next the
    // one-character row has to switch to 200; a font taken from slot 0 would stay at 120.
    QCOMPARE(d.l("lblkotae")->font().pointSizeF(), 120.0 * width / 1016);
    d.b("cmdtugi")->click();
    QCOMPARE(d.l("lblkotae")->font().pointSizeF(), label);
    QCOMPARE(d.pad()->pad_text_font().pointSizeF(), pad);
    d.b("cmdrensyu")->click();  // the practice text is printed in that size
    QCOMPARE(d.pad()->pad_text_font().pointSizeF(), pad);
}

void tst_frmshosha::display_font_is_applied()
{
    drill d(QSize(1016, 700), false);
    // Set before open(), since the window applies the display font while loading. It reaches the
    // sentence, its highlight, the answer and the pad's printed text.
    d.t.st.font_name = u"ＭＳ ゴシック"_qs;
    d.t.st.font_bold = true;
    d.t.st.font_italic = true;
    d.open();
    for (const char* n : {"lblmondai", "lblkana", "lblkotae"}) {
        QCOMPARE(d.w(n)->font().family(), u"ＭＳ ゴシック"_qs);
        QVERIFY(d.w(n)->font().bold());
        QVERIFY(d.w(n)->font().italic());
    }
    QCOMPARE(d.pad()->pad_text_font().family(), u"ＭＳ ゴシック"_qs);
    QVERIFY(d.pad()->pad_text_font().bold());
    QCOMPARE(d.l("lblmondai")->font().pointSizeF(), 64.0);  // sizes stay
    QCOMPARE(d.l("lblkana")->font().pointSizeF(), 64.0);
    QVERIFY(!d.l("lblkai")->font().italic());
}

void tst_frmshosha::end_question_at_most_once_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("hide_first");
    QTest::addRow("no: the score screen at once") << false << false;
    QTest::addRow("yes, then Next") << true << false;
    QTest::addRow("yes, hide, then Next") << true << true;
}

void tst_frmshosha::end_question_at_most_once()
{
    QFETCH(bool, yes);
    QFETCH(bool, hide_first);
    drill d;
    for (int q = 0; q < 9; ++q) d.b("cmdtugi")->click();
    QCOMPARE(d.l("lblkai")->text(), u"だい 10 もん"_qs);
    QVERIFY(d.t.ask.shown.empty());
    // With yes the saved answers open and the window stays on question 10. The next press then
    // goes to the score without asking again, also when the answers were hidden in between, so
    // having asked is remembered apart from whether they are visible.
    d.t.ask.script = {yes ? answer::yes : answer::no};
    d.b("cmdtugi")->click();
    QCOMPARE(int(d.t.ask.shown.size()), 1);
    QCOMPARE(d.t.ask.shown[0].text, u"今までの答えを見ますか"_qs);
    QCOMPARE(d.t.ask.shown[0].title, u"おわりです"_qs);
    QVERIFY(d.t.ask.shown[0].kind == buttons::yes_no);
    if (!yes) {
        QCOMPARE(d.t.nav.calls, QStringList{"score"});
        QVERIFY(!d.f->isVisible());
        return;
    }
    QVERIFY(d.t.nav.calls.isEmpty());
    QVERIFY(d.saved()->isVisible());
    QCOMPARE(d.l("lblkai")->text(), u"だい 10 もん"_qs);  // the tenth question stays
    if (hide_first) d.a("mnukakusu")->trigger();
    d.b("cmdtugi")->click();
    QCOMPARE(int(d.t.ask.shown.size()), 1);  // not asked again
    QCOMPARE(d.t.nav.calls, QStringList{"score"});
    QVERIFY(!d.f->isVisible());
    d.b("cmdtugi")->click();  // a late click opens nothing more
    QCOMPARE(d.t.nav.calls, QStringList{"score"});
}

void tst_frmshosha::highlight_data()
{
    QTest::addColumn<QString>("mondai");
    QTest::addColumn<int>("iti");
    QTest::addColumn<int>("mojisu");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    // The text is cut like QString::mid(iti - 1, mojisu). Position 4 with length 9 in はたをふる gives
    // the two characters left, ふる; position 5 in the two-character はた gives an empty text, yet the
    // label counts as shown. A position below 1 or a length of 0 hides it.
    QTest::addRow("position 3, length 2") << u"あいうえおか"_qs << 3 << 2 << 1016 << true << u"うえ"_qs;
    QTest::addRow("position 3, length 2, 1920 wide") << u"あいうえおか"_qs << 3 << 2 << 1920 << true << u"うえ"_qs;
    QTest::addRow("position 6, length 1, 2032 wide") << u"とりのすをみる"_qs << 6 << 1 << 2032 << true << u"み"_qs;
    QTest::addRow("first characters") << u"はたをふる"_qs << 1 << 2 << 1016 << true << u"はた"_qs;
    QTest::addRow("past the end") << u"はたをふる"_qs << 4 << 9 << 1016 << true << u"ふる"_qs;
    QTest::addRow("beyond the end") << u"はた"_qs << 5 << 1 << 1016 << true << QString();
    QTest::addRow("position 0") << u"はたをふる"_qs << 0 << 2 << 1016 << false << QString();
    QTest::addRow("length 0") << u"はたをふる"_qs << 1 << 0 << 1016 << false << QString();
    QTest::addRow("negative position") << u"はたをふる"_qs << -1 << 2 << 1016 << false << QString();
}

void tst_frmshosha::highlight()
{
    QFETCH(QString, mondai);
    QFETCH(int, iti);
    QFETCH(int, mojisu);
    QFETCH(int, width);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    drill d(QSize(width, width * 700 / 1016), false);
    // The window opens on a valid highlight at position 1. The second question's slot is rewritten
    // after opening, which works because the window reads a problem when it comes to it and not in
    // advance.
    d.all_slots(u"はたをふる"_qs, u"旗"_qs, 1, 2);
    d.open();
    // shown on the second question, so that a hidden one must really be hidden again
    d.t.st.problems[d.f->order()[1]].mondai = mondai;
    d.t.st.problems[d.f->order()[1]].iti = int16_t(iti);
    d.t.st.problems[d.f->order()[1]].mojisu = int16_t(mojisu);
    QVERIFY(d.l("lblkana")->isVisible());
    d.b("cmdtugi")->click();
    QLabel* kana = d.l("lblkana");
    QLabel* sentence = d.l("lblmondai");
    QCOMPARE(kana->isVisible(), shown);
    QCOMPARE(sentence->text(), mondai);
    if (!shown) return;
    QCOMPARE(kana->text(), text);
    const double f = sentence->font().pointSizeF();
    QCOMPARE(f, double(float(width) / 1016.0f * 64.0f));
    // Each character before the target counts 1.32 pixels per point of font size. At width 1016
    // with position 3 that is 50 + 64 * 1.32 * 2 = 218.96, so x is 219.
    QCOMPARE(kana->x(), qRound(float(sentence->x()) + float(f) * 1.32f * float(iti - 1)));
    if (iti == 3) QVERIFY(qAbs(kana->x() - (sentence->x() + 2.64 * f)) <= 0.5);
    QCOMPARE(kana->y(), sentence->y());
    QCOMPARE(kana->font(), sentence->font());
    QCOMPARE(kana->size(), kana->sizeHint());  // sizes itself to its text
    // in front of the sentence
    const QObjectList& order = d.f->centralWidget()->children();
    // Among siblings Qt paints later children on top, so the higher index puts the highlight in
    // front.
    QVERIFY(order.indexOf(kana) > order.indexOf(sentence));
}

// Each action gets a fresh drill, so the fake navigator's list holds the effect of that action
// alone. Help opens a message and must not navigate.
void tst_frmshosha::back_end_and_help()
{
    {
        drill d;
        d.a("mnumodoru")->trigger();
        QCOMPARE(d.t.nav.calls, QStringList{"cover"});
        QVERIFY(!d.f->isVisible());
    }
    {
        drill d;
        d.a("mnuend")->trigger();
        QCOMPARE(d.t.nav.calls, QStringList{"end"});
    }
    {
        drill d;
        d.a("mnuhelp")->trigger();
        QCOMPARE(int(d.t.ask.shown.size()), 1);
        QCOMPARE(d.t.ask.shown[0].title, u"このソフトの使い方"_qs);
        QCOMPARE(d.t.ask.shown[0].text, u"カタカナの部分を漢字になおします。\r漢字をかいたら「たしかめる」をおします。\r漢字が合っているかどうかは、自分でやります。"_qs);
        QVERIFY(d.t.ask.shown[0].kind == buttons::ok);
        QVERIFY(d.t.nav.calls.isEmpty());
    }
}

void tst_frmshosha::reopening_starts_again()
{
    drill d;
    d.b("cmdtasikame")->click();
    d.b("cmdmaru")->click();
    d.b("cmdtugi")->click();
    // Leftovers from the first run: one point, question 2 and width 4. Opening again on the same
    // state has to clear them.
    d.t.st.futosa = 4;
    d.a("mnumodoru")->trigger();
    // Nine scripted draws fix the shuffle of ten problems, so the expected order can be written
    // out; its first entry, 8, is the sentence checked at the end.
    d.t.rnd.script = std::deque<float>(9, 0.999f);
    d.open();
    QCOMPARE(d.f->order(), (std::array<int16_t, 10>{8, 9, 1, 2, 3, 4, 5, 6, 7, 0}));
    QCOMPARE(d.f->question(), int16_t(0));
    QCOMPARE(d.t.st.seikai_su, int16_t(0));
    QCOMPARE(d.t.st.futosa, int16_t(2));
    QCOMPARE(d.l("lblkai")->text(), u"だい1もん"_qs);
    QVERIFY(d.l("lblten")->text().isEmpty());
    QCOMPARE(d.l("lblmondai")->text(), d.t.st.problems[8].mondai);
}

void tst_frmshosha::thumbnails_come_from_check()
{
    drill d;
    const QRect pad_rect = d.pad()->rect();
    // At scale 1 a cell is 200 by 200, and cells 0, 1 and 2 start at x = 0, 200 and 400. The line
    // at y = 20 of the 380-row pad shrinks into the top 20 rows of cell 0.
    stroke(d.pad(), {20, 20}, {480, 20});  // along the top of the pad
    d.b("cmdtasikame")->click();
    d.b("cmdrensyu")->click();  // practice after Check does not reach the thumbnail
    d.b("cmdtugi")->click();
    // Question 2 gets a line near the bottom but no Check. Since Check takes the thumbnail, this
    // drawing is not saved and the column at x = 300 stays ground.
    stroke(d.pad(), {20, 360}, {480, 360});
    d.b("cmdtugi")->click();  // no Check: its cell stays bare
    d.b("cmdtasikame")->click();  // question 3, empty pad
    const QImage& s = d.saved()->picture();
    QVERIFY(white_somewhere(s, QRect(5, 0, 190, 20)));       // cell 0, top
    QVERIFY(!white_somewhere(s, QRect(0, 30, 200, 170)));    // and only there
    for (int y = 0; y < 200; y += 5)
        QVERIFY(s.pixelColor(200 + 100, y) == QColor(0, 128, 0)); // cell 1: bare
    QVERIFY(!white_somewhere(s, QRect(400, 0, 200, 200)));   // cell 2: an empty pad
    QCOMPARE(pad_rect.size(), QSize(500, 380));
    // the practice text is not in cell 0 either
    bool grey = false;
    for (int y = 0; y < 200 && !grey; ++y)
        for (int x = 0; x < 200 && !grey; ++x) grey = s.pixelColor(x, y) == QColor(128, 128, 128);
    QVERIFY(!grey);
}

// The undo picture is the one from before the last stroke, and Next clears the pad without
// replacing it. Undo on the second question therefore brings back the first line at y = 50 but not
// the second at y = 150.
void tst_frmshosha::undo_after_next()
{
    drill d;
    stroke(d.pad(), {50, 50}, {250, 50});
    stroke(d.pad(), {50, 150}, {250, 150});
    d.b("cmdtugi")->click();
    QCOMPARE(d.pad()->picture().pixelColor(150, 50), QColor(0, 128, 0));
    d.b("cmdyarinaosi")->click();
    QCOMPARE(d.pad()->picture().pixelColor(150, 50), QColor(255, 255, 255));
    QCOMPARE(d.pad()->picture().pixelColor(150, 150), QColor(0, 128, 0));
}

void tst_frmshosha::width_tool_uses_the_chooser()
{
    drill d(QSize(1270, 900));
    // the drill asks the navigator for the chooser; here it is the real one
    d.t.nav.on_line_width = [&](QWidget* parent) {
        frmfutosa chooser(d.t.app, parent);
        chooser.Form_Load();
        chooser.exec();
    };
    // option is the button's zero-based index; -1 presses OK without choosing, which leaves the
    // starting 2 and so 12. The unscaled widths are 3, 6, 10, 15 and 20: 15 * 1.25 = 18.75 rounds
    // to 19.
    struct step { int option; int width; };
    // 1.25 x: 3.75 -> 4, 7.5 -> 8, 12.5 -> 12, 18.75 -> 19, 25
    const step steps[] = {{0, 4}, {1, 8}, {-1, 12}, {3, 19}, {4, 25}, {2, 12}};
    for (const step& s : steps) {
        // Queued before the trigger, because that call returns when the chooser has closed. The
        // lambda runs inside the chooser's event loop, finds it as the active modal widget and
        // closes it; without it the test would hang. The reference to s holds, as the loop step is
        // still in progress.
        QTimer::singleShot(0, d.f.get(), [&] {
            auto* chooser = qobject_cast<frmfutosa*>(QApplication::activeModalWidget());
            if (!chooser) qFatal("the width chooser is not open");
            QVERIFY(control<QPushButton>(chooser, QStringLiteral("Option%1").arg(2 + 1))->isChecked());  // always opens at ふつう
            if (s.option >= 0) QTest::mouseClick(control<QPushButton>(chooser, QStringLiteral("Option%1").arg(s.option + 1)), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(chooser, "Command1"), Qt::LeftButton);
        });
        d.a("mnufutosa")->trigger();
        QCOMPARE(d.pad()->pen_width(), s.width);
    }
    // the width holds over Next and Practice
    QTimer::singleShot(0, d.f.get(), [&] {
        auto* chooser = qobject_cast<frmfutosa*>(QApplication::activeModalWidget());
        QTest::mouseClick(control<QPushButton>(chooser, QStringLiteral("Option%1").arg(4 + 1)), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(chooser, "Command1"), Qt::LeftButton);
    });
    d.b("cmdfutosa")->click();
    d.b("cmdtugi")->click();
    d.b("cmdrensyu")->click();
    QCOMPARE(d.pad()->pen_width(), 25);
    // Six menu steps and one button press make seven calls.
    QCOMPARE(d.t.nav.calls, QStringList(7, "line_width"));
}

void tst_frmshosha::colour_tool()
{
    drill d;
    d.t.dlg.color_answer = QColor(255, 0, 0);
    d.b("cmdcolor")->click();
    QCOMPARE(d.pad()->pen_color(), QColor(255, 0, 0));
    stroke(d.pad(), {50, 50}, {250, 50});
    QCOMPARE(d.pad()->picture().pixelColor(150, 50), QColor(255, 0, 0));
    d.t.dlg.color_answer.reset();  // cancel: the pen keeps its colour
    d.b("cmdcolor")->click();
    QCOMPARE(d.pad()->pen_color(), QColor(255, 0, 0));
    d.b("cmdtugi")->click();  // the colour carries over
    QCOMPARE(d.pad()->pen_color(), QColor(255, 0, 0));
    // Going through the eraser loses the chosen colour, because the pen tool sets white and
    // doesn't restore an earlier one.
    d.b("cmdkesu")->click();
    d.b("cmdsen")->click();  // white, not the chosen colour
    QCOMPARE(d.pad()->pen_color(), QColor(255, 255, 255));
}

void tst_frmshosha::saved_answers_lie_over_the_upper_part()
{
    drill d;
    d.a("mnudasu")->trigger();
    QVERIFY(d.saved()->isVisible());
    QWidget* client = d.f->centralWidget();
    // what the pupil sees: the saved answers at the top, the pad below them
    QCOMPARE(client->childAt(QPoint(100, 50)), d.saved());       // over the question label
    QCOMPARE(client->childAt(QPoint(200, 120)), d.saved());      // over the sentence and its highlight
    QCOMPARE(client->childAt(QPoint(950, 200)), d.saved());      // over the top of the tool panel
    QCOMPARE(client->childAt(QPoint(600, 390)), d.saved());      // over the top of the pad
    QCOMPARE(client->childAt(QPoint(600, 500)), d.pad());        // the lower pad stays
    // and stays usable
    stroke(d.pad(), {100, 300}, {300, 300});
    QCOMPARE(d.pad()->picture().pixelColor(200, 300), QColor(255, 255, 255));
    d.b("cmdtugi")->click();  // a new highlight does not come over the saved answers
    QCOMPARE(client->childAt(QPoint(60, 120)), d.saved());
    d.a("mnukakusu")->trigger();
    QVERIFY(!d.saved()->isVisible());
    QCOMPARE(client->childAt(QPoint(600, 390)), d.pad());
}

void tst_frmshosha::stroke_segment_cost_at_1920x1080_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("pad_size");
    QTest::addRow("1920 x 1080") << QSize(1920, 1080) << QSize();
    // 1920 / 1016 = 1.8898 makes the 500 by 380 pad 945 by 718. The first row leaves its size
    // invalid, which skips that check, as there the height sets the scale.
    QTest::addRow("1920 wide, tall enough for the width") << QSize(1920, 1300) << QSize(945, 718);
}

void tst_frmshosha::stroke_segment_cost_at_1920x1080()
{
    QFETCH(QSize, display);
    QFETCH(QSize, pad_size);
    drill d(display);
    drawing_pad* pad = d.pad();
    if (pad_size.isValid()) QCOMPARE(pad->size(), pad_size);
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, {20, 20});
    QApplication::processEvents();
    const int segments = 400;
    std::vector<qint64> cost;
    cost.reserve(segments);
    QElapsedTimer clock;
    for (int i = 1; i <= segments; ++i) {
        // Steps of 7 and 13 wrapped by the modulo: i = 1 gives (27, 33), and the result stays at
        // least 20 pixels inside the pad. Where a coordinate wraps, the segment crosses most of
        // the pad, so long ones are measured as well.
        const QPoint at(20 + (i * 7) % (pad->width() - 40), 20 + (i * 13) % (pad->height() - 40));
        clock.start();
        move_with(pad, Qt::LeftButton, at);
        QApplication::processEvents();  // the repaint of the changed rectangle, to the screen's buffer
        cost.push_back(clock.nsecsElapsed());
    }
    QTest::mouseRelease(pad, Qt::LeftButton);
    // Sorted costs give the quantiles by index: 200 of 400 for the median and 380 for the 95th
    // percentile. Testing the percentile and not the maximum keeps a few slow frames from failing
    // the run.
    std::sort(cost.begin(), cost.end());
    const double median_us = cost[segments / 2] / 1000.0;
    const double p95_us = cost[segments * 95 / 100] / 1000.0;
    qInfo("stroke segment at %dx%d (pad %dx%d, pen %d px): median %.1f us, 95th percentile %.1f us",
          display.width(), display.height(), pad->width(), pad->height(), pad->pen_width(), median_us, p95_us);
    QVERIFY2(p95_us < 8000.0, "a segment must stay well inside one 16 ms frame");
}

void tst_frmshosha::highlight_sits_on_the_bundled_targets_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addRow("1016 wide") << QSize(1016, 740);
    QTest::addRow("1920 x 1080") << QSize(1920, 1080);
}

// The highlight is placed by 1.32 pixels per point and character, not by the
// font's real advance: measure how far that is from the sentence's own glyphs.
void tst_frmshosha::highlight_sits_on_the_bundled_targets()
{
    QFETCH(QSize, display);
    double worst = 0, worst_per_char = 0;
    QString worst_at;
    const QDir samples(source_path(QStringLiteral("assets/samples")));
    const QStringList sets = samples.entryList({QStringLiteral("*.ka4")}, QDir::Files, QDir::Name);
    // Guards against a wrong path, where the loop below would run zero times and the test would
    // pass without measuring.
    QVERIFY(sets.size() >= 3);
    for (const QString& set : sets) {
        drill d(display, false);
        // Set before loading, as kakimode is part of the state that load_for_drill receives; the
        // load in turn comes before open(), which needs the problems.
        d.t.st.kakimode = true;
        QCOMPARE(load_for_drill(d.t.st, samples.path(), set), file_error::none);
        d.open();
        for (int q = 0; q < 10; ++q) {
            if (q) d.b("cmdtugi")->click();
            QLabel* sentence = d.l("lblmondai");
            QLabel* kana = d.l("lblkana");
            const int p = d.p();
            const int iti = d.t.st.problems[p].iti;
            QVERIFY(kana->isVisible());
            QCOMPARE(kana->text(), d.t.st.problems[p].mondai.mid(iti - 1, d.t.st.problems[p].mojisu));
            // Passing the label as paint device makes the metrics use its resolution, so the
            // result is in the same pixels as x().
            const QFontMetricsF fm(sentence->font(), sentence);
            const double glyphs = sentence->x() + fm.horizontalAdvance(d.t.st.problems[p].mondai.left(iti - 1));
            const double off = kana->x() - glyphs;
            if (qAbs(off) > qAbs(worst)) {
                worst = off;
                worst_at = set + " " + d.t.st.problems[p].mondai;
            }
            // A target at position 1 has no characters before it; leaving it out avoids dividing
            // by zero.
            if (iti > 1) worst_per_char = std::max(worst_per_char, qAbs(off) / (iti - 1));
            // the label covers exactly the target's glyphs, within what the rule gives away
            QVERIFY2(qAbs(kana->width() - fm.horizontalAdvance(kana->text())) <= 1.0, qPrintable(d.t.st.problems[p].mondai));
        }
    }
    // The font size in points, for the message and the limit below. At scale 1, 64 pt are 64 * 96
    // / 72 = 85.3 pixels, and 2 % of that is 1.7. The rule's 1.32 against 96 / 72 = 1.333 gives
    // away about 0.85 pixel per character, half of the limit.
    const double f = 64.0 * d_scale(display);
    qInfo("highlight vs glyphs at %dx%d (font %.2f pt): worst %.1f px at %s, %.2f px per character before the target",
          display.width(), display.height(), f, worst, qPrintable(worst_at), worst_per_char);
    // 1.32 px per point against the font's 96/72: about 1 % of a character each
    QVERIFY(worst_per_char < 0.02 * f * 96.0 / 72.0);
}


// A plan of three is asked as planned and ends after the third; a ○ after
// practice scores nothing and is no right answer.
void tst_frmshosha::plan_asked_in_order_then_score()
{
    drill d(QSize(1016, 700), false);
    const int planned[] = {5, 0, 8};
    drill_plan plan{drill_kind::writing, QStringLiteral("かく,れんしゅう（やりなおし）"), {}};
    for (int i : planned)
        plan.problems.push_back({QStringLiteral("s%1.ka4").arg(i),
                                 make_problem(drill_kind::writing, QString::fromUtf16(sample[i].mondai),
                                              QString::fromUtf16(sample[i].kotae), int16_t(sample[i].iti),
                                              int16_t(sample[i].mojisu))});
    load_plan(d.t.st, plan);
    d.t.rnd.script.assign(9, 0.5f);
    d.open();
    // The nine scripted numbers are still there after opening: a planned drill draws none and so
    // isn't shuffled.
    QCOMPARE(d.t.rnd.script.size(), size_t(9));
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(d.f->question(), int16_t(k));
        QCOMPARE(d.l("lblmondai")->text(), QString::fromUtf16(sample[planned[k]].mondai));
        d.f->cmdtasikame_Click();
        QCOMPARE(d.l("lblkotae")->text(), QString::fromUtf16(sample[planned[k]].kotae));
        if (k == 1) d.f->cmdrensyu_Click();
        d.f->cmdmaru_Click();
        // The share is taken of three, not ten: one right gives 33, still 33 after the second
        // question, and two give 66.7, rounded up to 67.
        QCOMPARE(d.l("lblten")->text(), k < 2 ? QStringLiteral("33点") : QStringLiteral("67点"));
        if (k == 2) d.t.ask.script.push_back(answer::no);
        QVERIFY(d.t.nav.calls.isEmpty());
        d.f->cmdtugi_Click();
    }
    QCOMPARE(d.t.nav.calls, QStringList{"score"});
    QCOMPARE(d.t.st.seikai_su, int16_t(2));
    // last_drill keeps one record per question in the order asked, with the file it came from.
    // right is false for k = 1 although ○ was pressed, since Practice came first.
    QCOMPARE(d.t.st.last_drill.size(), size_t(3));
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(d.t.st.last_drill[size_t(k)].p.kotae, QString::fromUtf16(sample[planned[k]].kotae));
        QCOMPARE(d.t.st.last_drill[size_t(k)].set_file, QStringLiteral("s%1.ka4").arg(planned[k]));
        QCOMPARE(d.t.st.last_drill[size_t(k)].right, k != 1);
    }
}

// The moc include stays at the end because the Q_OBJECT class is defined in this source file, and
// the generated code needs its full definition.
FUDEMARU_TEST_MAIN(tst_frmshosha)
#include "tst_frmshosha.moc"
