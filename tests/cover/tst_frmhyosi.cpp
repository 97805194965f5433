/*
 * Drives the cover window frmhyosi with fakes for the screen, questions, font dialog and
 * navigation, and checks its layout, picture, menus, list of sets and the start of a drill. A test
 * prepares test_program first, because Form_Load lays out the controls for the screen and resets
 * part of the shared settings; it then works controls by name and looks at t.st, t.ask.shown and
 * t.nav.calls. A start that succeeds loads the problems into t.st and hides the cover; one that
 * fails shows an error and leaves the cover open. QtTest runs init() before each row, so no stored
 * switch carries over.
 */
#include "core/settings.h"
#include "cover/frmhyosi.h"
#include "cover/pictures.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <QSettings>

#include <future>

namespace {

// One problem in the set format: 0 is the index of the last problem, then come sentence, kanji,
// position from 1 and length. Here characters 1 and 2, かわ, are the part that 川 stands for.
const QString one_problem = QStringLiteral("0\r\n\"かわであそぶ\",\"川\",1,2\r\n");

// Opens the store afresh on each call, so it sees what has been written by then; an absent key
// gives an empty string.
QString stored_switch()
{
    QSettings s(QStringLiteral("morinoapri"), QString());
    return s.value(QStringLiteral("password/seiseki_siyou")).toString();
}

void clear_store()
{
    QSettings s(QStringLiteral("morinoapri"), QString());
    s.clear();
    // Writes the emptied store out now, so a failure or a later reader does not depend on when the
    // destructor runs.
    s.sync();
}

QStringList listed(frmhyosi& f)
{
    QStringList out;
    auto* list = f.findChild<QListWidget*>("File1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Selects with a mouse click and not by setting the current item, so that the cover's own reaction
// runs, which enables the start button. If the name is not listed, QVERIFY2 by default leaves just
// this helper and the test goes on.
void choose(frmhyosi& f, const QString& name)
{
    auto* list = f.findChild<QListWidget*>("File1");
    const auto found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    const QRect r = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

template <typename T>
T* find(frmhyosi& f, const char* name)
{
    return control<T>(f, name);
}

// For tests that send keys: QApplication::focusWidget() gives a widget only while a window of the
// program is active, so the helper waits for that and not merely for the window to appear.
void show_active(frmhyosi& f)
{
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

}

class tst_frmhyosi : public QObject {
    Q_OBJECT
private slots:
    void init() { clear_store(); }

    void layout_follows_client_width_data();
    void layout_follows_client_width();
    void wide_display_keeps_every_control_on_screen_data();
    void wide_display_keeps_every_control_on_screen();
    void look();
    void picture_drawn_ahead_paints_the_same_pixels_data();
    void picture_drawn_ahead_paints_the_same_pixels();
    void open_resets_state_every_time();
    void grade_table_state_at_open_data();
    void grade_table_state_at_open();
    void grade_table_switch_data();
    void grade_table_switch();
    void grade_table_switch_store_refused();
    void credit_keys_data();
    void credit_keys();
    void enter_starts_the_chosen_set_data();
    void enter_starts_the_chosen_set();
    void lists_sets_whatever_the_case();
    void missing_folder_gives_empty_list_and_start_fails();
    void start_loads_for_the_chosen_drill_data();
    void start_loads_for_the_chosen_drill();
    void start_failures_keep_the_screen_data();
    void start_failures_keep_the_screen();
    void folder_change_refreshes_the_list();
    void buttons_and_menus_reach_other_screens_data();
    void buttons_and_menus_reach_other_screens();
    void font_menu_rewrites_settings_file();
    void font_menu_failure_is_quiet();
    void sound_menus();
};

void tst_frmhyosi::layout_follows_client_width_data()
{
    QTest::addColumn<int>("screen_width");
    QTest::addColumn<int>("screen_height");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<double>("font");
    // the design drawing itself
    QTest::addRow("800 opyomi") << 800 << 600 << "opyomi" << QRect(10, 10, 130, 40) << 16.0;
    QTest::addRow("800 opkaki") << 800 << 600 << "opkaki" << QRect(10, 55, 130, 40) << 16.0;
    QTest::addRow("800 lbl1") << 800 << 600 << "lbl1" << QRect(100, 40, 600, 40) << 30.0;
    QTest::addRow("800 File1") << 800 << 600 << "File1" << QRect(100, 100, 300, 350) << 20.0;
    // A font size of 0 marks the picture, whose font is not checked.
    QTest::addRow("800 imghyosi") << 800 << 600 << "imghyosi" << QRect(500, 100, 250, 250) << 0.0;
    QTest::addRow("800 cmdmondai") << 800 << 600 << "cmdmondai" << QRect(600, 380, 150, 50) << 16.0;
    QTest::addRow("800 cmdsiyosya") << 800 << 600 << "cmdsiyosya" << QRect(50, 450, 150, 50) << 20.0;
    QTest::addRow("800 cmdok") << 800 << 600 << "cmdok" << QRect(250, 450, 300, 50) << 20.0;
    QTest::addRow("800 cmdseiseki") << 800 << 600 << "cmdseiseki" << QRect(600, 450, 150, 50) << 20.0;
    // 1024: factor 1.28
    QTest::addRow("1024 cmdok") << 1024 << 768 << "cmdok" << QRect(320, 576, 384, 64) << 25.6;
    // 40 * 1.28 = 51.2 gives 51 for both the top and the height, while the font keeps its
    // fraction: 30 * 1.28 = 38.4.
    QTest::addRow("1024 lbl1") << 1024 << 768 << "lbl1" << QRect(128, 51, 768, 51) << 38.4;
    QTest::addRow("1024 File1") << 1024 << 768 << "File1" << QRect(128, 128, 384, 448) << 25.6;
    // Position and size are rounded each on their own: 10 becomes 12.8 and then 13, 55 becomes
    // 70.4 and then 70, 130 becomes 166.4 and then 166.
    QTest::addRow("1024 opkaki") << 1024 << 768 << "opkaki" << QRect(13, 70, 166, 51) << 20.48;
    // 1000: factor 1.25, halves go to the even neighbour
    QTest::addRow("1000 opyomi halves") << 1000 << 750 << "opyomi" << QRect(12, 12, 162, 50) << 20.0;
    // 350 * 1.25 = 437.5 goes up to 438, whereas 10 * 1.25 = 12.5 in the row above goes down to
    // 12: the even neighbour wins both times.
    QTest::addRow("1000 File1 half up to even") << 1000 << 750 << "File1" << QRect(125, 125, 375, 438) << 25.0;
    // 55 * 1.25 = 68.75 is no half and rounds to 69 as usual; the width, 130 * 1.25 = 162.5, is
    // one and goes to 162.
    QTest::addRow("1000 opkaki") << 1000 << 750 << "opkaki" << QRect(12, 69, 162, 50) << 20.0;
    // 1280 x 1024 is narrower than 4:3: the width still rules
    QTest::addRow("1280x1024 cmdok") << 1280 << 1024 << "cmdok" << QRect(400, 720, 480, 80) << 32.0;
}

void tst_frmhyosi::layout_follows_client_width()
{
    QFETCH(int, screen_width);
    QFETCH(int, screen_height);
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QFETCH(double, font);
    test_program t;
    // Set before the cover is loaded, as Form_Load takes the size of the window and the scale of
    // its controls from this screen.
    t.screen.rect = QRect(0, 0, screen_width, screen_height);
    frmhyosi f(t.app);
    f.Form_Load();
    QCOMPARE(f.geometry(), t.screen.rect);
    QCOMPARE(f.centralWidget()->width(), screen_width);
    auto* w = f.findChild<QWidget*>(control);
    QVERIFY(w);
    QCOMPARE(w->geometry(), geometry);
    // the factor is single precision, so 1.28 * 20 is 25.5999994
    if (font > 0) QVERIFY2(std::abs(w->font().pointSizeF() - font) < 1e-4, qPrintable(QString::number(w->font().pointSizeF())));
}

void tst_frmhyosi::wide_display_keeps_every_control_on_screen_data()
{
    QTest::addColumn<QSize>("display");
    // These displays are wider than 4:3, so scaling by width alone would push the lowest buttons
    // off the screen. At 1920 the factor would be 2.4, and their lower edge, 500 in the drawing,
    // would land at 1200 on a display 1080 high.
    QTest::addRow("1920x1080") << QSize(1920, 1080);
    QTest::addRow("1366x768") << QSize(1366, 768);
    QTest::addRow("1280x720") << QSize(1280, 720);
    QTest::addRow("2560x1080") << QSize(2560, 1080);
}

void tst_frmhyosi::wide_display_keeps_every_control_on_screen()
{
    QFETCH(QSize, display);
    test_program t;
    // With the switch off, cmdseiseki and cmdsiyosya are hidden; on, the full set of controls has
    // to find room.
    t.st.seiseki_siyou = true;
    t.screen.rect = QRect(QPoint(0, 0), display);
    frmhyosi f(t.app);
    f.Form_Load();
    const QRect client(QPoint(0, 0), f.centralWidget()->size());
    QVERIFY(client.height() < display.height());  // below the menu bar
    int left = display.width(), right = 0;
    for (const char* name : {"opyomi", "opkaki", "lbl1", "File1", "imghyosi", "cmdmondai", "cmdsiyosya", "cmdok",
                             "cmdseiseki"}) {
        const QRect g = find<QWidget>(f, name)->geometry();
        QVERIFY2(client.contains(g), name);
        left = std::min(left, g.left());
        right = std::max(right, g.right());
    }
    // the 800-wide drawing (controls from 10 to 750) sits in the middle, and the
    // start button is as large as the height allows
    const QRect ok = find<QWidget>(f, "cmdok")->geometry();
    // The start button is 50 high in the drawing, so its height over 50 is the scale in use. It
    // must lie below the width factor, because here the height sets the limit.
    const double b = ok.height() / 50.0;
    QVERIFY(b < display.width() / 800.0);
    // Inside the 800-wide drawing the controls leave 10 free on the left and 50 on the right.
    // Taking these off at scale b leaves the space outside the drawing, which must match on both
    // sides within 2 pixels of rounding. QRect::right() is the last pixel inside, hence right + 1.
    const double gap_left = left - 10 * b, gap_right = display.width() - (right + 1) - 50 * b;
    QVERIFY2(std::abs(gap_left - gap_right) <= 2, qPrintable(QStringLiteral("%1 %2").arg(gap_left).arg(gap_right)));
    QVERIFY(ok.bottom() > client.height() * 0.8);
    // The button is 300 by 50, six to one. Half a pixel of rounding in the height already makes 3
    // pixels in six times the height.
    QVERIFY(std::abs(ok.width() - ok.height() * 6) <= 3);  // same scale both ways
}

void tst_frmhyosi::look()
{
    test_program t;
    frmhyosi f(t.app);
    f.Form_Load();
    QCOMPARE(f.windowTitle(), QStringLiteral("ふでまる。　４年 Ver 1.31"));
    QCOMPARE(f.windowType(), Qt::Tool);  // stays out of the task bar
    QVERIFY(!(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(f.windowFlags() & Qt::WindowCloseButtonHint);
    // Qt does not count a Qt::Tool window when it decides whether the last window has closed,
    // unless this attribute is set. Without it, closing the cover would not end the program.
    QVERIFY(f.testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QCOMPARE(f.centralWidget()->palette().color(QPalette::Window), QColor(255, 255, 128));
    auto* lbl1 = find<QLabel>(f, "lbl1");
    QCOMPARE(lbl1->text(), QStringLiteral("もんだいをえらんでね"));
    QCOMPARE(lbl1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(lbl1->font().bold());
    QCOMPARE(lbl1->font().family(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(find<QPushButton>(f, "cmdok")->font().family(), QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(find<QPushButton>(f, "opyomi")->font().bold());
    // the picture is painted, not blank: it shows more than two colours
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // the icon comes once the first paint is done
    QTRY_VERIFY(!f.windowIcon().isNull());
    QImage shot = find<QWidget>(f, "imghyosi")->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
    QVERIFY2(colours.size() > 5, "cover picture looks empty");
    QImage icon = f.windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    // An icon that was set but never drawn would be transparent at its centre.
    QVERIFY(icon.pixelColor(16, 16).alpha() > 0);
}

void tst_frmhyosi::picture_drawn_ahead_paints_the_same_pixels_data()
{
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("resized");  // empty: left at its size
    QTest::addColumn<bool>("ahead");     // the first cover of a run
    QTest::addRow("1024x768") << QSize(1024, 768) << QSize() << true;
    QTest::addRow("1920x1080") << QSize(1920, 1080) << QSize() << true;
    QTest::addRow("800x600") << QSize(800, 600) << QSize() << true;
    // an image of another size is not stretched: the picture is drawn anew
    QTest::addRow("1024x768, then resized") << QSize(1024, 768) << QSize(200, 180) << true;
    // a cover opened again draws its picture in the paint
    QTest::addRow("1920x1080, opened again") << QSize(1920, 1080) << QSize() << false;
}

// The picture drawn ahead on its own thread and copied by the paint: every
// pixel as the picture drawn in the paint itself, on the cover's ground.
void tst_frmhyosi::picture_drawn_ahead_paints_the_same_pixels()
{
    QFETCH(QSize, display);
    QFETCH(QSize, resized);
    QFETCH(bool, ahead);
    // Called before the cover is built, as for the first cover of a run. Without the call the
    // picture is drawn within the paint, which is what the last row wants.
    if (ahead) cover_picture::draw_next_ahead();
    test_program t;
    t.screen.rect = QRect(QPoint(0, 0), display);
    frmhyosi f(t.app);
    f.Form_Load();
    auto* picture = find<QWidget>(f, "imghyosi");
    // Done after Form_Load, so an image prepared for the laid-out size no longer fits and the
    // paint has to draw at the new size.
    if (!resized.isEmpty()) picture->resize(resized);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // what the window shows: its first paint, as the display has it (a grab
    // would paint the picture again)
    QTRY_VERIFY(!f.windowIcon().isNull());  // set once the first paint is done
    // grabWindow() counts from the corner of the window, so the place of the picture is mapped
    // into the coordinates of f first.
    const QPoint at = picture->mapTo(&f, QPoint(0, 0));
    const QImage shot = f.screen()
                            ->grabWindow(f.winId(), at.x(), at.y(), picture->width(), picture->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);

    // Drawn afresh, as the first paint of a run draws it: a thread's first
    // glyphs. This thread keeps the faces of the rows before, and its large
    // glyphs' outlines then differ in the antialiasing of a few edge pixels;
    // a picture drawn in the paint itself is compared with one drawn here.
    const QSize size = picture->size();
    // Repeats the widget's painting on an image: the cover's ground, the same two render hints,
    // then the picture. It takes the size by value and touches no widget, which allows it to run
    // on another thread: QPainter may work on a QImage there, but widgets belong to the GUI
    // thread.
    const auto draw = [size] {
        // The same format as the grabbed image, without an alpha channel, so pixel() gives full
        // opacity on both sides and the comparison is about colour alone.
        QImage img(size, QImage::Format_RGB32);
        img.fill(QColor(255, 255, 128));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw_cover_picture(p, QRectF(QPointF(0, 0), QSizeF(size)));
        // Ends the painting before the image is handed out, so that no painter is still active on
        // it.
        p.end();
        return img;
    };
    // A picture drawn ahead and left at its size came from a new thread, so its reference is drawn
    // on one too. After a resize, or in a cover opened again, the paint drew it on this thread and
    // so does draw(). std::launch::async matters: the default policy may run the call lazily on
    // the calling thread.
    const QImage expected = ahead && resized.isEmpty() ? std::async(std::launch::async, draw).get() : draw();
    // Has to hold before the pixel loops, which use the same coordinates in both images.
    // grabWindow() gives device pixels, so the sizes agree at a device pixel ratio of 1.
    QCOMPARE(shot.size(), expected.size());
    // Counts the differing pixels instead of stopping at the first, so a failure reports how far
    // apart the images are.
    int differing = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) differing += shot.pixel(x, y) != expected.pixel(x, y);
    QCOMPARE(differing, 0);
    // and it is the picture, not the ground alone: the 「字」 is there in ink
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
    QVERIFY(colours.size() > 20);
}

void tst_frmhyosi::open_resets_state_every_time()
{
    test_program t;
    // The fields that opening has to reset start from other values, so a reset left out shows up.
    // kanji and iti are filled for the opposite reason: they must still be there afterwards.
    t.st.oto = false;
    t.st.kakimode = true;
    t.st.mondai_su = 7;
    for (int i = 0; i < 10; ++i) {
        t.st.problems[i].mondai = QStringLiteral("もんだい");
        t.st.problems[i].kotae = QStringLiteral("答");
        t.st.problems[i].kanji = QStringLiteral("漢");
        t.st.problems[i].iti = 3;
        t.st.problems[i].mojisu = 2;
    }
    frmhyosi f(t.app);
    f.Form_Load();
    QVERIFY(t.st.oto);
    QVERIFY(!t.st.kakimode);
    QCOMPARE(t.st.mondai_su, int16_t(0));
    for (int i = 0; i < 10; ++i) {
        QVERIFY(t.st.problems[i].mondai.isEmpty());
        QVERIFY(t.st.problems[i].kotae.isEmpty());
        // only mondai and kotae are emptied
        QCOMPARE(t.st.problems[i].kanji, QStringLiteral("漢"));
        QCOMPARE(t.st.problems[i].iti, int16_t(3));
    }
    QVERIFY(find<QPushButton>(f, "opyomi")->isChecked());
    QVERIFY(!find<QPushButton>(f, "opkaki")->isChecked());
    // Nothing is chosen in the list yet, so starting is disabled on the button and in the menu
    // alike.
    QVERIFY(!find<QPushButton>(f, "cmdok")->isEnabled());
    QVERIFY(!find<QAction>(f, "mnugakusyu")->isEnabled());

    // a second opening after the pupil chose writing and silence
    find<QPushButton>(f, "opkaki")->click();
    find<QAction>(f, "mnuotonasi")->trigger();
    QVERIFY(t.st.kakimode);
    QVERIFY(!t.st.oto);
    // The first cover still exists while the second one loads. Both work on the same t.st, so the
    // values set through f are the ones that this opening must reset.
    frmhyosi again(t.app);
    again.Form_Load();
    QVERIFY(t.st.oto);
    QVERIFY(!t.st.kakimode);
    QVERIFY(find<QPushButton>(again, "opyomi")->isChecked());
}

void tst_frmhyosi::grade_table_state_at_open_data()
{
    QTest::addColumn<bool>("on");
    QTest::addRow("off") << false;
    QTest::addRow("on") << true;
}

void tst_frmhyosi::grade_table_state_at_open()
{
    QFETCH(bool, on);
    test_program t;
    t.st.seiseki_siyou = on;
    frmhyosi f(t.app);
    f.Form_Load();
    // The two menu items are opposites: the one that would change the present state is enabled,
    // the other is not.
    QCOMPARE(find<QAction>(f, "mnuonsiyou")->isEnabled(), !on);
    QCOMPARE(find<QAction>(f, "mnunosiyou")->isEnabled(), on);
    QCOMPARE(find<QAction>(f, "mnugakusyusya")->isEnabled(), on);
    QCOMPARE(find<QAction>(f, "mnuseiseki")->isEnabled(), on);
    // isHidden() and not isVisible(), because the window is never shown in this test: isVisible()
    // would be false for each child, while isHidden() tells whether the button itself was hidden.
    QCOMPARE(!find<QPushButton>(f, "cmdseiseki")->isHidden(), on);
    QCOMPARE(!find<QPushButton>(f, "cmdsiyosya")->isHidden(), on);
    // the other items do not depend on the switch
    QVERIFY(find<QAction>(f, "mnumondai")->isEnabled());
    QVERIFY(!find<QPushButton>(f, "cmdmondai")->isHidden());
}

void tst_frmhyosi::grade_table_switch_data()
{
    QTest::addColumn<bool>("start_on");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QList<answer>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("end_on");
    QTest::addColumn<QString>("stored");
    QTest::addRow("on, yes") << false << "mnuonsiyou" << QList<answer>{answer::yes} << true << true << "True";
    // Declining writes nothing, which the empty text stands for; a stored "False" would be a
    // different result.
    QTest::addRow("on, no") << false << "mnuonsiyou" << QList<answer>{answer::no} << true << false << "";
    QTest::addRow("off asks nothing") << true << "mnunosiyou" << QList<answer>{} << false << false << "False";
}

void tst_frmhyosi::grade_table_switch()
{
    QFETCH(bool, start_on);
    QFETCH(QString, menu);
    QFETCH(QList<answer>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, end_on);
    QFETCH(QString, stored);
    // what the screen stores, not how the store keeps it
    test_program t;
    // Swaps the store for one in memory. It has to be in place before the cover is used, so that
    // the switch is saved where t.memory can show it.
    t.keep_in_memory();
    t.st.seiseki_siyou = start_on;
    for (answer a : answers) t.ask.script.push_back(a);
    frmhyosi f(t.app);
    f.Form_Load();
    f.findChild<QAction*>(menu)->trigger();

    if (asked) {
        QCOMPARE(t.ask.shown.size(), size_t(1));
        QCOMPARE(t.ask.shown[0].text, QStringLiteral("成績表を使用するにはMsflxgrd.ocxという\r"
                                                     "ファイルがシステムに必要です。\r成績表を使用しますか。"));
        QCOMPARE(t.ask.shown[0].title, QStringLiteral("成績表について"));
        QCOMPARE(t.ask.shown[0].kind, buttons::yes_no);
    } else {
        QVERIFY(t.ask.shown.empty());
    }
    QCOMPARE(t.st.seiseki_siyou, end_on);
    // The optional is empty as long as nothing was saved, which keeps "never stored" apart from
    // "stored as off"; it becomes the empty text that the table uses.
    const std::optional<bool> kept = t.memory.saved.seiseki_siyou;
    QCOMPARE(kept ? QString(*kept ? "True" : "False") : QString(), stored);
    QCOMPARE(find<QAction>(f, "mnuonsiyou")->isEnabled(), !end_on);
    QCOMPARE(find<QAction>(f, "mnunosiyou")->isEnabled(), end_on);
    QCOMPARE(find<QAction>(f, "mnugakusyusya")->isEnabled(), end_on);
    QCOMPARE(find<QAction>(f, "mnuseiseki")->isEnabled(), end_on);
    QCOMPARE(!find<QPushButton>(f, "cmdseiseki")->isHidden(), end_on);
    QCOMPARE(!find<QPushButton>(f, "cmdsiyosya")->isHidden(), end_on);

    // what was stored is what the next start reads
    mkanji2 next;
    // Reads through the same store into fresh settings. After a declined question the store holds
    // nothing, and that has to read as off.
    t.app.rec().settings().read_switch(next);
    QCOMPARE(next.seiseki_siyou, stored == u"True");
}

// The settings store cannot be written (a folder stands where its file goes):
// the switch holds for this run and the user is told, each way.
void tst_frmhyosi::grade_table_switch_store_refused()
{
    clear_store();
    const QString file = QSettings(QStringLiteral("morinoapri"), QString()).fileName();
    // mkpath() cannot make a folder where a file of that name stands, so the file goes first.
    QFile::remove(file);
    // Opening a folder as a file for writing fails for each user, even one whose rights would
    // override a write-protected file.
    QVERIFY(QDir().mkpath(file));
    test_program t;
    t.ask.script = {answer::yes};
    frmhyosi f(t.app);
    f.Form_Load();
    f.findChild<QAction*>("mnuonsiyou")->trigger();
    // The failed write does not undo the choice: setting and buttons follow the menu in both
    // directions, and the loss shows only at the next start.
    QVERIFY(t.st.seiseki_siyou);
    QVERIFY(!find<QPushButton>(f, "cmdseiseki")->isHidden());
    f.findChild<QAction*>("mnunosiyou")->trigger();
    QVERIFY(!t.st.seiseki_siyou);
    QVERIFY(find<QPushButton>(f, "cmdseiseki")->isHidden());
    // Taken away before the remaining comparisons, because one that fails returns at once and
    // would leave the folder in the way of the tests that follow.
    QVERIFY(QDir(file).removeRecursively());
    const QString refused = QStringLiteral("せっていを　ほぞんできませんでした。");
    // The first text is the question asked on switching on, so mid(1) leaves the two refusals, one
    // for each direction. Switching off adds no question of its own.
    QCOMPARE(t.ask.texts().mid(1), (QStringList{refused, refused}));
    QCOMPARE(t.ask.shown.back().title, QStringLiteral("ふでまる"));
    QCOMPARE(stored_switch(), QString());
}

void tst_frmhyosi::credit_keys_data()
{
    QTest::addColumn<QString>("keys");  // '^' stands for Shift, '#' for an arrow, '5' a digit
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("messages");
    QTest::addRow("hikaru") << "hikaru" << "File1" << 1;
    QTest::addRow("hikaru on a button") << "hikaru" << "cmdmondai" << 1;
    QTest::addRow("hikaru on an option") << "hikaru" << "opkaki" << 1;
    // The last six letters count: of hhikaru these are hikaru, so the extra h in front does no
    // harm.
    QTest::addRow("hhikaru keeps last six") << "hhikaru" << "File1" << 1;
    QTest::addRow("xhikaru") << "xhikaru" << "File1" << 1;
    // The Shift press comes before the first letter and so breaks nothing; the capitals that
    // follow count like small letters.
    QTest::addRow("capitals after shift") << "^HIKARU" << "File1" << 1;
    // A Shift press between two letters is a key of its own and breaks the word, as do the arrow
    // and the digit in the next rows.
    QTest::addRow("shift in the middle") << "hik^aru" << "File1" << 0;
    QTest::addRow("arrow in the middle") << "hika#ru" << "File1" << 0;
    QTest::addRow("digit in the middle") << "hi5karu" << "cmdmondai" << 0;
    QTest::addRow("other letter in the middle") << "hikxaru" << "File1" << 0;
    QTest::addRow("twice") << "hikaruhikaru" << "File1" << 2;
    // The message comes with the u that completes the word; the second u does not bring it again.
    QTest::addRow("one more letter") << "hikaruu" << "File1" << 1;
    QTest::addRow("incomplete") << "hikar" << "File1" << 0;
}

void tst_frmhyosi::credit_keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    QFETCH(int, messages);
    test_program t;
    t.add_fixture("samples/よみかき１.ka4");
    frmhyosi f(t.app);
    f.Form_Load();
    show_active(f);
    QWidget* target = f.findChild<QWidget*>(focus);
    target->setFocus();
    // Focus may arrive a little after setFocus(), so the test waits for it; otherwise the first
    // keys could go to another control.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    for (QChar c : keys) {
        // Asked anew for each key, as an arrow may move the focus to another control, and the
        // letters after it have to go where a keyboard would send them.
        QWidget* to = QApplication::focusWidget();
        if (c == u'^')
            QTest::keyClick(to, Qt::Key_Shift);
        else if (c == u'#')
            QTest::keyClick(to, Qt::Key_Right);
        else if (c.isDigit())
            QTest::keyClick(to, Qt::Key(Qt::Key_0 + c.digitValue()));
        else {
            // Shift held down: the letters come with the modifier and no new Shift press
            const auto key = Qt::Key(Qt::Key_A + (c.toLower().unicode() - u'a'));
            const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            // Built by hand because QTest::keyClick() with the Shift modifier sends a Shift press
            // of its own, which would break the word between any two capitals.
            QKeyEvent press(QEvent::KeyPress, key, mods, QString(c));
            QApplication::sendEvent(to, &press);
            QKeyEvent release(QEvent::KeyRelease, key, mods, QString(c));
            QApplication::sendEvent(to, &release);
        }
    }
    QCOMPARE(int(t.ask.shown.size()), messages);
    for (const auto& m : t.ask.shown) {
        QCOMPARE(m.text, QStringLiteral("森野　陽"));
        QCOMPARE(m.title, QStringLiteral("制作"));
        QCOMPARE(m.kind, buttons::ok);
    }
}

void tst_frmhyosi::enter_starts_the_chosen_set_data()
{
    QTest::addColumn<QString>("option");  // clicked after the set; empty: none
    QTest::addColumn<QString>("drill");
    QTest::addColumn<QString>("naiyou");
    // The first part of naiyou names the drill and the second the set without its suffix; both
    // change with the option chosen last.
    QTest::addRow("from the list") << "" << "reading" << "よむ,よみかき２";
    // the options are option buttons: Enter there is still the start button's
    QTest::addRow("after かきかた") << "opkaki" << "writing" << "かく,よみかき２";
    QTest::addRow("after よみかた") << "opyomi" << "reading" << "よむ,よみかき２";
}

void tst_frmhyosi::enter_starts_the_chosen_set()
{
    QFETCH(QString, option);
    test_program t;
    t.add_fixture("samples/よみかき２.ka4");
    frmhyosi f(t.app);
    f.Form_Load();
    show_active(f);
    auto* list = find<QListWidget>(f, "File1");
    // Enter before anything is chosen: the start button is still off
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(t.nav.calls.isEmpty());
    QVERIFY(t.ask.shown.empty());
    choose(f, QStringLiteral("よみかき２.ka4"));
    // The click has to leave the focus on the list, so that the row without an option tests Enter
    // there.
    QCOMPARE(QApplication::focusWidget(), list);
    if (!option.isEmpty()) {
        // The bytes made by toLatin1() live until the end of this statement, which is long enough
        // for the lookup by name.
        auto* b = find<QPushButton>(f, option.toLatin1().constData());
        QTest::mouseClick(b, Qt::LeftButton);
        // The click has taken the focus from the list, so the Enter below arrives at the option
        // button.
        QCOMPARE(QApplication::focusWidget(), b);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // QTEST compares with the column of that name in the current row, so drill and naiyou need no
    // QFETCH.
    QTEST(t.nav.calls.join(","), "drill");
    QTEST(t.st.naiyou, "naiyou");
}

void tst_frmhyosi::lists_sets_whatever_the_case()
{
    test_program t;
    t.write_bytes("b.KA4", sjis(one_problem));
    t.write_bytes("a.ka4", sjis(one_problem));
    t.write_bytes("C.Ka4", sjis(one_problem));
    t.write_bytes("d.ka4.txt", sjis(one_problem));
    t.write_bytes("e.kam", sjis(one_problem));
    QDir(t.folder()).mkdir("folder.ka4");
    frmhyosi f(t.app);
    f.Form_Load();
    // Three of six names remain: d.ka4.txt ends differently, e.kam has another suffix and
    // folder.ka4 is a folder. The order ignores case; by character code the capital C would come
    // first.
    QCOMPARE(listed(f), (QStringList{"a.ka4", "b.KA4", "C.Ka4"}));

    // a set named in capitals starts like any other
    choose(f, "b.KA4");
    find<QPushButton>(f, "cmdok")->click();
    QCOMPARE(t.nav.calls, QStringList{"reading"});
    // The suffix comes off whatever its case, so b.KA4 is recorded as b.
    QCOMPARE(t.st.naiyou, QStringLiteral("よむ,b"));
}

void tst_frmhyosi::missing_folder_gives_empty_list_and_start_fails()
{
    test_program t;
    t.add_fixture("samples/よみかき１.ka4");
    t.st.hozon_basyo = t.path("gone");
    frmhyosi f(t.app);
    f.Form_Load();
    QVERIFY(listed(f).isEmpty());
    // With nothing to choose the item stays disabled, and a disabled action ignores trigger(); it
    // is enabled by hand to reach the start with an empty list.
    find<QAction>(f, "mnugakusyu")->setEnabled(true);
    find<QAction>(f, "mnugakusyu")->trigger();
    QCOMPARE(t.ask.texts(), QStringList{"この問題は読み込めません。"});
    QVERIFY(t.nav.calls.isEmpty());

    // a relative path would depend on where the program was started
    t.st.hozon_basyo = QStringLiteral(".");
    // A new cover, because the folder in the settings is read when Form_Load fills the list.
    frmhyosi g(t.app);
    g.Form_Load();
    QVERIFY(listed(g).isEmpty());
}

void tst_frmhyosi::start_loads_for_the_chosen_drill_data()
{
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("how");
    QTest::addRow("reading, button") << false << "cmdok";
    QTest::addRow("writing, button") << true << "cmdok";
    QTest::addRow("reading, menu") << false << "mnugakusyu";
    QTest::addRow("writing, double click") << true << "double";
}

void tst_frmhyosi::start_loads_for_the_chosen_drill()
{
    QFETCH(bool, writing);
    QFETCH(QString, how);
    test_program t;
    t.write_bytes("かんじ.ka4", sjis(one_problem));
    frmhyosi f(t.app);
    f.Form_Load();
    f.show();
    if (writing) find<QPushButton>(f, "opkaki")->click();
    QCOMPARE(t.st.kakimode, writing);
    auto* list = find<QListWidget>(f, "File1");
    if (how == u"double") {
        // The first click selects the entry and the double click starts it, so this way needs
        // neither the button nor the menu.
        const QRect r = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    } else {
        choose(f, QStringLiteral("かんじ.ka4"));
        QVERIFY(find<QPushButton>(f, "cmdok")->isEnabled());
        QVERIFY(find<QAction>(f, "mnugakusyu")->isEnabled());
        if (how == u"cmdok")
            QTest::mouseClick(find<QPushButton>(f, "cmdok"), Qt::LeftButton);
        else
            find<QAction>(f, "mnugakusyu")->trigger();
    }
    QVERIFY(t.ask.shown.empty());
    // The option decides which drill opens: kakimode, set by the click on opkaki, leads to
    // writing, and its value after Form_Load to reading.
    QCOMPARE(t.nav.calls, QStringList{writing ? "writing" : "reading"});
    QCOMPARE(t.st.naiyou, writing ? QStringLiteral("かく,かんじ") : QStringLiteral("よむ,かんじ"));
    QCOMPARE(t.st.problems[0].mondai, QStringLiteral("かわであそぶ"));
    // The same field of the file lands in different places: the writing drill keeps the kanji in
    // kotae, the reading drill in kanji. The sentence goes to mondai for both.
    QCOMPARE(writing ? t.st.problems[0].kotae : t.st.problems[0].kanji, QStringLiteral("川"));
    QCOMPARE(t.st.problems[0].iti, int16_t(1));
    QCOMPARE(t.st.problems[0].mojisu, int16_t(2));
    QVERIFY(!f.isVisible());
}

void tst_frmhyosi::start_failures_keep_the_screen_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("remove_after_listing");
    QTest::addRow("nothing selected") << sjis(one_problem) << false << false;
    QTest::addRow("count above nine") << QByteArray("10\r\n") << true << false;
    // The leading 1 announces two problems and only one line follows, so the set is refused as a
    // whole.
    QTest::addRow("too few lines") << sjis("1\r\n\"かわ\",\"川\",1,2\r\n") << true << false;
    QTest::addRow("empty file") << QByteArray() << true << false;
    QTest::addRow("gone since listed") << sjis(one_problem) << true << true;
}

void tst_frmhyosi::start_failures_keep_the_screen()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, select);
    QFETCH(bool, remove_after_listing);
    test_program t;
    t.write_bytes("x.ka4", content);
    // Stands for the record of an earlier drill; a start that fails must not touch it.
    t.st.naiyou = QStringLiteral("まえの");
    frmhyosi f(t.app);
    f.Form_Load();
    f.show();
    auto* cmdok = find<QPushButton>(f, "cmdok");
    if (select)
        choose(f, "x.ka4");
    else
        cmdok->setEnabled(true);  // as after a folder change: enabled, nothing selected
    // Removed after the list was filled, so the entry can still be chosen and the failure comes
    // when the set is read.
    if (remove_after_listing) QFile::remove(t.path("x.ka4"));
    cmdok->click();
    QCOMPARE(t.ask.shown.size(), size_t(1));
    QCOMPARE(t.ask.shown[0].text, QStringLiteral("この問題は読み込めません。"));
    QCOMPARE(t.ask.shown[0].title, QStringLiteral("エラー"));
    QCOMPARE(t.ask.shown[0].kind, buttons::ok);
    QVERIFY(t.nav.calls.isEmpty());
    QCOMPARE(t.st.naiyou, QStringLiteral("まえの"));
    QVERIFY(f.isVisible());
    QVERIFY(cmdok->isEnabled());
}

void tst_frmhyosi::folder_change_refreshes_the_list()
{
    test_program t;
    t.add_fixture("samples/よみかき１.ka4");
    QDir(t.folder()).mkdir("class2");
    const QString other = t.path("class2");
    t.write_bytes("class2/あたらしい.KA4", sjis(one_problem));
    // The same name as the set in the program folder but another sentence, so the text loaded at
    // the end tells which folder was read.
    t.write_bytes("class2/よみかき１.ka4", sjis("0\r\n\"べつのもんだい\",\"別\",1,2\r\n"));
    // Plays the part of the chooser: it changes the shared setting before the call returns, and
    // the cover then lists that folder.
    t.nav.on_folder_chooser = [&](QWidget*) { t.st.hozon_basyo = other; };
    t.st.seiseki_siyou = true;
    frmhyosi f(t.app);
    f.Form_Load();
    f.show();
    QCOMPARE(listed(f), QStringList{"よみかき１.ka4"});
    choose(f, "よみかき１.ka4");

    find<QAction>(f, "mnumondaihozon")->trigger();
    QCOMPARE(t.ask.shown.size(), size_t(1));
    QCOMPARE(t.ask.shown[0].text, QStringLiteral("ここで保存場所を変更すると、\r問題を選ぶ画面では、変更した\r"
                                                 "フォルダの中の問題が、自動的に\r表示されるようになります。"));
    QCOMPARE(t.ask.shown[0].title, QStringLiteral("保存場所の変更について"));
    QCOMPARE(t.ask.shown[0].kind, buttons::ok);
    QCOMPARE(t.nav.calls, QStringList{"folder_chooser"});
    QCOMPARE(listed(f), (QStringList{"あたらしい.KA4", "よみかき１.ka4"}));
    auto* list = find<QListWidget>(f, "File1");
    // Refilling the list drops the selection, yet button and menu item stay enabled. Starting in
    // this state is what the row "nothing selected" of the failure test covers.
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(find<QPushButton>(f, "cmdok")->isEnabled());
    QVERIFY(find<QAction>(f, "mnugakusyu")->isEnabled());

    // the learner screen and the grade table in between change nothing of it
    find<QPushButton>(f, "cmdsiyosya")->click();
    find<QPushButton>(f, "cmdseiseki")->click();
    choose(f, "よみかき１.ka4");
    find<QPushButton>(f, "cmdok")->click();
    // The calls come in the order of the clicks, so this also shows that the drill opened once and
    // last.
    QCOMPARE(t.nav.calls, (QStringList{"folder_chooser", "learners", "grade_table", "reading"}));
    // read from the new folder, not the program folder's set of the same name
    QCOMPARE(t.st.problems[0].mondai, QStringLiteral("べつのもんだい"));
}

void tst_frmhyosi::buttons_and_menus_reach_other_screens_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("closes");
    QTest::addRow("cmdsiyosya") << "cmdsiyosya" << "learners" << false;
    QTest::addRow("mnugakusyusya") << "mnugakusyusya" << "learners" << false;
    QTest::addRow("cmdseiseki") << "cmdseiseki" << "grade_table" << false;
    QTest::addRow("mnuseiseki") << "mnuseiseki" << "grade_table" << false;
    QTest::addRow("cmdmondai") << "cmdmondai" << "editor" << true;
    QTest::addRow("mnumondai") << "mnumondai" << "editor" << true;
    // Ending is handed to the navigation and the cover does not hide itself first, hence false for
    // closing.
    QTest::addRow("mnuend") << "mnuend" << "end" << false;
}

void tst_frmhyosi::buttons_and_menus_reach_other_screens()
{
    QFETCH(QString, control);
    QFETCH(QString, call);
    QFETCH(bool, closes);
    test_program t;
    t.st.seiseki_siyou = true;
    t.st.kiroku_mati = true;
    // Starts as true, so it can be false at the end only if the grade table was opened and
    // kiroku_mati had been cleared before that.
    bool flag_when_opened = true;
    t.nav.on_grade_table = [&](QWidget* parent) {
        flag_when_opened = t.st.kiroku_mati;
        QVERIFY(parent);
    };
    frmhyosi f(t.app);
    f.Form_Load();
    f.show();
    // Buttons and menu items share one column: a name that belongs to no QPushButton is looked up
    // as a QAction.
    if (auto* b = f.findChild<QPushButton*>(control))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        f.findChild<QAction*>(control)->trigger();
    QCOMPARE(t.nav.calls, QStringList{call});
    QCOMPARE(f.isVisible(), !closes);
    if (call == u"grade_table") QVERIFY(!flag_when_opened);
    QVERIFY(t.ask.shown.empty());
}

void tst_frmhyosi::font_menu_rewrites_settings_file()
{
    test_program t;
    t.st.hozon_basyo = QStringLiteral("/home/sensei/もんだい");
    t.st.font_name = QStringLiteral("ＭＳ 明朝");
    t.st.font_bold = true;
    t.st.font_italic = false;
    // An older file of other content, which has to be replaced as a whole and not added to.
    t.write_bytes("yomisettei.dat", "old");
    frmhyosi f(t.app);
    f.Form_Load();

    // cancelled: the preset comes back and is written all the same
    find<QAction>(f, "mnufont")->trigger();
    QCOMPARE(t.dlg.font_calls, 1);
    // The dialog opens on the font now in the settings: name and both flags are handed over as its
    // preset.
    QCOMPARE(t.dlg.last_font_preset.name, QStringLiteral("ＭＳ 明朝"));
    QVERIFY(t.dlg.last_font_preset.bold);
    QVERIFY(!t.dlg.last_font_preset.italic);
    QCOMPARE(t.read_bytes("yomisettei.dat"),
             sjis("\"/home/sensei/もんだい\",\"ＭＳ 明朝\",#TRUE#,#FALSE#\r\n"));

    // Both flags are the reverse of the starting values, so an exchange of bold and italic would
    // show in the settings and in the line written.
    t.dlg.font_answer = font_choice{QStringLiteral("ＭＳ ゴシック"), false, true};
    find<QAction>(f, "mnufont")->trigger();
    QCOMPARE(t.st.font_name, QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(!t.st.font_bold);
    QVERIFY(t.st.font_italic);
    QCOMPARE(t.read_bytes("yomisettei.dat"),
             sjis("\"/home/sensei/もんだい\",\"ＭＳ ゴシック\",#FALSE#,#TRUE#\r\n"));
    QCOMPARE(t.st.hozon_basyo, QStringLiteral("/home/sensei/もんだい"));
    QVERIFY(t.ask.shown.empty());
}

void tst_frmhyosi::font_menu_failure_is_quiet()
{
    test_program t;
    // This folder does not exist, so yomisettei.dat cannot be written there. The font still has to
    // change in the settings, and unlike the grade table switch this failure brings no message.
    t.app.program_folder = t.path("no/such/folder");
    t.dlg.font_answer = font_choice{QStringLiteral("ＭＳ Ｐ明朝"), true, true};
    frmhyosi f(t.app);
    f.Form_Load();
    find<QAction>(f, "mnufont")->trigger();
    QVERIFY(t.ask.shown.empty());
    QCOMPARE(t.st.font_name, QStringLiteral("ＭＳ Ｐ明朝"));
    QVERIFY(t.st.font_bold && t.st.font_italic);
    QVERIFY(!QFile::exists(t.path("no/such/folder/yomisettei.dat")));
}

void tst_frmhyosi::sound_menus()
{
    test_program t;
    frmhyosi f(t.app);
    f.Form_Load();
    auto* off = find<QAction>(f, "mnuotonasi");
    auto* on = find<QAction>(f, "mnuotoari");
    // Form_Load has turned the sound on, so "off" goes first: that way each trigger has something
    // to change.
    off->trigger();
    QVERIFY(!t.st.oto);
    // Two plain items, not a ticked pair: neither can be checked, and both stay enabled whichever
    // was used last.
    QVERIFY(!off->isCheckable() && on->isEnabled() && off->isEnabled());
    on->trigger();
    QVERIFY(t.st.oto);
    QCOMPARE(find<QAction>(f, "mnuend")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
}

FUDEMARU_TEST_MAIN(tst_frmhyosi)
#include "tst_frmhyosi.moc"
