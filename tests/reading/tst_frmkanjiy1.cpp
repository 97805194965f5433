/*
 * Drives the reading drill form frmkanjiy1 through its public handlers and its named child
 * widgets, and checks the screen, the score, the sounds and the screen changes it asks for. A
 * test_program holds the state, the scripted random draws, the display size and the recorders;
 * problems and draws have to be in it before Form_Load, which fixes the order and shows the first
 * question. Marking then comes in two steps: cmdtasikame_Click shows the mark at once, and the
 * move to the next question waits for the event loop. Tests therefore look at the mark before
 * events run and at the next question after. Many checks use isVisibleTo, which gives an answer
 * even when the form itself is not on screen.
 */
#include "reading/click_label.h"
#include "reading/frmkanjiy1.h"
#include "core/drill_plan.h"
#include "core/problem_set.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"

#include <QAction>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {
// A problem as it is stored, with its sentence wholly in kana. The reading is the mojisu
// characters of mondai that start at iti, counted from 1, and the form shows kanji in their place.
// For "とりのすをみる" with iti 4 and mojisu 1 the reading is "す" and the display sentence becomes
// "とりの巣をみる".
struct typed_problem {
    QString mondai, kanji;
    int iti, mojisu;
};

// Ten problems whose readings are all different.
const typed_problem ten[10] = {
    {"かわであそぶ", "川", 1, 2},         {"はたをふる", "旗", 1, 2},     {"せきにすわる", "席", 1, 2},
    {"まつのきがある", "松", 1, 2},       {"とりのすをみる", "巣", 4, 1}, {"きぼうをもつ", "希望", 1, 3},
    {"はなたばをもらう", "花束", 1, 4},   {"りくにあがる", "陸", 1, 2},   {"ゆうきをだす", "勇気", 1, 3},
    {"ねったいのしま", "熱帯", 1, 4},
};

// Draws that give the order 0, 2, 3, ..., 9, 1.
void fixed_order(test_program& t)
{
    // Form_Load takes its draws from this script, so it has to be filled before that call. Problem
    // 1 comes last in this order, which is why the second question in these tests is problem 2.
    t.rnd.script.assign(9, 0.0f);
}

// Fills all ten slots, so a set passed in must hold ten entries; the pointer carries no length. A
// test that needs one odd problem copies ten and replaces an entry.
void load(test_program& t, const typed_problem* set = ten)
{
    for (int i = 0; i < 10; ++i) {
        t.st.problems[i].mondai = set[i].mondai;
        t.st.problems[i].kanji = set[i].kanji;
        t.st.problems[i].iti = int16_t(set[i].iti);
        t.st.problems[i].mojisu = int16_t(set[i].mojisu);
        // The reading is left empty because the form has to cut it from mondai itself. A slot that
        // has not been asked yet therefore has no reading.
        t.st.problems[i].kotae.clear();
    }
}

// A form that is loaded and stands on its first question, with the program state around it. f is
// declared after t, so it is destroyed first, while the app it was built with still exists. It is
// a pointer because the problems and draws must be in place before the form is made and loaded.
struct drill {
    test_program t;
    std::unique_ptr<frmkanjiy1> f;
    explicit drill(bool order = true, const typed_problem* set = ten)
    {
        load(t, set);
        if (order) fixed_order(t);
        t.st.oto = false;  // the reading drill plays its sounds whatever this says
        // A leftover score, so that the 0 expected in opening_state shows that loading the form
        // resets it.
        t.st.seikai_su = 7;
        f = std::make_unique<frmkanjiy1>(t.app);
        f->Form_Load();
    }
    // The index of the problem on screen, not the number of the question. In the fixed order the
    // second question has current() 1 and gives p() 2.
    int p() const { return f->order()[f->current()]; }
    // Holds the right answer only once the question has been shown, since load() empties kotae and
    // the form fills it problem by problem. Ask for it again after each move.
    QString reading() const { return t.st.problems[p()].kotae; }
    void answer(const QString& s) { control<QLineEdit>(f, "txtkana")->setText(s); }
    // the pause is 0 in tests: the pending step runs on the next turn of the loop
    void settle() { QTRY_VERIFY(!f->marking() || !f->isVisible()); QCoreApplication::processEvents(); }
    // Answers the current question and runs the pending step, so that the next question is up on
    // return. It counts on a pause of 0; with a longer one the two turns of the loop would end
    // while the mark is still shown.
    void mark_and_go(const QString& s)
    {
        answer(s);
        f->cmdtasikame_Click();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Counts the steps visible relative to picten, so the result does not depend on whether the
    // form has been shown.
    int shown_segments() const
    {
        int n = 0;
        for (int i = 0; i < 10; ++i) n += control<QLabel>(f, "lblten", i)->isVisibleTo(control<QWidget>(f, "picten")) ? 1 : 0;
        return n;
    }
};
}

// Each slot builds its own form and state, so no score, sound or screen change carries over from
// one test to the next. A slot whose name ends in _data supplies the rows for the slot of the same
// name without that ending, which runs once per row.
class tst_frmkanjiy1 : public QObject {
    Q_OBJECT
private slots:
    void opening_state();
    void layout_at_design_size_data();
    void layout_at_design_size();
    void layout_scales_with_client_height();
    void overlay_over_the_target();
    void overlay_covers_the_bundled_sentences_data();
    void overlay_covers_the_bundled_sentences();
    void marking_data();
    void marking();
    void empty_reading();
    void next_question_after_the_pause();
    void pause_guard();
    void pause_does_not_block();
    void redo_pass();
    void redo_only_the_previous_question();
    void tenth_question_goes_to_score();
    void broken_problem_keeps_the_drill_going();
    void broken_first_problem();
    void menus_during_the_pause_data();
    void menus_during_the_pause();
    void board_captions_and_blanks();
    void board_sizes_and_touching();
    void board_appends_at_the_end();
    void board_gives_focus_back_so_enter_marks();
    void board_ignored_while_marked();
    void hint_and_clear();
    void plan_asked_in_order_then_score();
};

void tst_frmkanjiy1::opening_state()
{
    drill d;
    frmkanjiy1& f = *d.f;
    QCOMPARE(f.windowTitle(), QStringLiteral("ことりノート　4ねん"));
    // The first caption has a full-width １, while the second question reads "だい2もん" with an ASCII
    // digit. The two strings are compared exactly, so the widths must not be evened out.
    QCOMPARE(control<QLabel>(f, "lblkai")->text(), QStringLiteral("だい１もん"));
    QCOMPARE(control<click_label>(f, "lblhinto")->text(), QStringLiteral("？"));
    QVERIFY(control<QLineEdit>(f, "txtkana")->text().isEmpty());
    QVERIFY(!control<QLabel>(f, "lblmaru")->isVisibleTo(&f));
    QCOMPARE(d.shown_segments(), 0);
    QVERIFY(!control<QPushButton>(f, "cmdmodoru")->isEnabled());
    QCOMPARE(d.t.st.seikai_su, int16_t(0));
    QVERIFY(d.t.st.kiroku_mati);
    QCOMPARE(control<QMenu>(f, "mnufile")->title(), QStringLiteral("えらぶ"));
    QCOMPARE(control<QAction>(f, "mnuback")->text(), QStringLiteral("もどる"));
    QCOMPARE(control<QAction>(f, "mnuend")->text(), QStringLiteral("おわり"));
    // order 0, 2, ...: problem 0 first, its kana part replaced by the kanji
    QCOMPARE(d.p(), 0);
    QCOMPARE(control<QLabel>(f, "lblmondai")->text(), QStringLiteral("川であそぶ"));
    QCOMPARE(d.t.st.problems[0].hyoji, QStringLiteral("川であそぶ"));
    QCOMPARE(d.t.st.problems[0].kotae, QStringLiteral("かわ"));
    QCOMPARE(control<QLabel>(f, "Label1")->text(), QStringLiteral("川"));
    QVERIFY(control<QLabel>(f, "Label1")->isVisibleTo(&f));
    // font().family() gives the family that was asked for, not the one found on the machine. These
    // checks therefore pass on a system without the two ＭＳ faces.
    for (QWidget* w : {static_cast<QWidget*>(control<QLabel>(f, "Label1")), static_cast<QWidget*>(control<QLabel>(f, "lblmondai")),
                       static_cast<QWidget*>(control<QLineEdit>(f, "txtkana"))})
        QCOMPARE(w->font().family(), QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(control<QPushButton>(f, "cmdtasikame")->font().family(), QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(control<QPushButton>(f, "cmdtasikame")->font().bold());
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(control<QLabel>(f, "lblten", i)->text(), QString::number(10 * i + 10));
        QCOMPARE(control<QLabel>(f, "lblten", i)->palette().color(QPalette::Window), palette16(5 + i));
        QCOMPARE(control<QLabel>(f, "lblten", i)->objectName(), QStringLiteral("lblten(%1)").arg(i));
    }
}

// Positions and font sizes at factor 1, in a client area 800 wide and 573 high. Children of picten
// are measured from its own corner. A size of -1 marks a widget whose font is not checked.
void tst_frmkanjiy1::layout_at_design_size_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<double>("points");
    QTest::addRow("lblkai") << "lblkai" << QRect(30, 10, 150, 30) << 20.0;
    QTest::addRow("lblmondai") << "lblmondai" << QRect(100, 60, 600, 80) << 50.0;
    QTest::addRow("lblmaru") << "lblmaru" << QRect(300, 60, 250, 250) << 160.0;
    QTest::addRow("picten") << "picten" << QRect(710, 60, 80, 250) << -1.0;
    // The ten steps are stacked from the bottom up and fill the column: step i stands at 225 - 25
    // * i, so step 0 is at 225, step 9 at 0, and ten steps of 25 make the height of 250.
    QTest::addRow("lblten(0)") << "lblten(0)" << QRect(0, 225, 80, 25) << 16.0;
    QTest::addRow("lblten(9)") << "lblten(9)" << QRect(0, 0, 80, 25) << 16.0;
    QTest::addRow("txtkana") << "txtkana" << QRect(200, 170, 400, 80) << 60.0;
    QTest::addRow("lblhinto") << "lblhinto" << QRect(100, 200, 100, 80) << 46.0;
    QTest::addRow("cmdmodoru") << "cmdmodoru" << QRect(50, 260, 100, 50) << 16.0;
    QTest::addRow("cmdtasikame") << "cmdtasikame" << QRect(150, 260, 250, 50) << 16.0;
    QTest::addRow("cmdkesu") << "cmdkesu" << QRect(400, 260, 100, 50) << 16.0;
    QTest::addRow("picboard") << "picboard" << QRect(40, 320, 720, 203) << -1.0;
}

void tst_frmkanjiy1::layout_at_design_size()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(double, points);
    // a display whose client area, below the menu bar, is exactly 573 high
    test_program t;
    load(t);
    // This form is built only to learn the height of the menu bar, which depends on the platform's
    // fonts and style. Adding it to the display height leaves exactly 573 for the client area of
    // the second form, and so a factor of 1.
    frmkanjiy1 probe(t.app);
    const int bar = probe.menuBar()->sizeHint().height();
    t.screen.rect = QRect(0, 0, 800, 573 + bar);
    frmkanjiy1 f(t.app);
    f.Form_Load();
    QCOMPARE(f.scale(), 1.0f);
    QCOMPARE(f.centralWidget()->height(), 573);
    // Looks the widget up by object name, which for members of an array includes the index, as in
    // "lblten(9)". A renamed object makes the lookup give null, and the next line stops the test
    // before it is used.
    auto* w = f.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), geometry);
    if (points > 0) QCOMPARE(w->font().pointSizeF(), points);
}

void tst_frmkanjiy1::layout_scales_with_client_height()
{
    test_program t;
    load(t);
    frmkanjiy1 probe(t.app);
    const int bar = probe.menuBar()->sizeHint().height();
    t.screen.rect = QRect(0, 0, 1600, 1146 + bar);  // factor 2
    frmkanjiy1 f(t.app);
    f.Form_Load();
    QCOMPARE(f.scale(), 2.0f);
    QCOMPARE(control<QLabel>(f, "lblmondai")->geometry(), QRect(200, 120, 1200, 160));
    QCOMPARE(control<QLabel>(f, "lblmondai")->font().pointSizeF(), 100.0);
    // The board has 18 keys in a row, so key 19 lies one row down and one column to the right of
    // key 0. A key of 40 by 40 at factor 2 gives the offset of 80 by 80.
    QCOMPARE(control<QPushButton>(f, "lbl1", 19)->geometry().topLeft() - control<QPushButton>(f, "lbl1", 0)->geometry().topLeft(), QPoint(80, 80));
    QCOMPARE(control<QPushButton>(f, "lbl1", 0)->font().pointSizeF(), 40.0);
    QCOMPARE(control<QPushButton>(f, "lbl1", 2)->font().pointSizeF(), 56.0);
    // a factor with a fraction: fonts are not made whole
    t.screen.rect = QRect(0, 0, 1366, 743 + bar);
    frmkanjiy1 g(t.app);
    g.Form_Load();
    // The factor is the smaller of two ratios. Here the height gives 743 / 573, about 1.297, and
    // the width 1366 / 800, about 1.708, so the height decides. The 50 point sentence then comes
    // to about 64.8 points.
    QCOMPARE(g.scale(), 743.0f / 573.0f);
    QVERIFY(qAbs(control<QLabel>(g, "lblmondai")->font().pointSizeF() - 50.0 * 743.0 / 573.0) < 1e-3);
    // narrower than 800:573 (a 4:3 display): the width decides, and the score column stays on screen
    t.screen.rect = QRect(0, 0, 1024, 768);
    frmkanjiy1 h(t.app);
    h.Form_Load();
    // The width gives 1.28. The height would allow more as long as the menu bar is no taller than
    // 34 pixels, since 1.28 * 573 is about 733.4 of the 768. At 1.28 the column, which ends at 790
    // in the design, ends near 1011; a factor of 1.3 would push it to 1027, off the display.
    QCOMPARE(h.scale(), 1024.0f / 800.0f);
    QVERIFY(control<QWidget>(h, "picten")->geometry().right() < 1024);
}

void tst_frmkanjiy1::overlay_over_the_target()
{
    // problem 4 (とりの巣をみる, position 4) comes fourth in the fixed order
    drill d;
    // Three answers, right or wrong, lead past problems 0, 2 and 3. The target of problem 4 lies
    // inside its sentence, so a wrong offset shows here, while a target at position 1 would hide
    // it.
    for (int k = 0; k < 3; ++k) d.mark_and_go("x");
    QCOMPARE(d.p(), 4);
    frmkanjiy1& f = *d.f;
    const double pts = control<QLabel>(f, "lblmondai")->font().pointSizeF();
    QCOMPARE(control<QLabel>(f, "Label1")->text(), QStringLiteral("巣"));
    // Three characters stand before the target, as iti is 4, and each counts as 1.32 times the
    // point size in pixels. The sum is rounded to a whole pixel, so the expected value has to be
    // rounded in the same way.
    QCOMPARE(control<QLabel>(f, "Label1")->x(), int(std::nearbyint(control<QLabel>(f, "lblmondai")->x() + pts * 1.32 * 3)));
    QCOMPARE(control<QLabel>(f, "Label1")->y(), control<QLabel>(f, "lblmondai")->y());
    QCOMPARE(control<QLabel>(f, "Label1")->font().family(), control<QLabel>(f, "lblmondai")->font().family());
    QCOMPARE(control<QLabel>(f, "Label1")->font().pointSizeF(), pts);
    QCOMPARE(control<QLabel>(f, "Label1")->size(), control<QLabel>(f, "Label1")->sizeHint());
    QCOMPARE(control<QLabel>(f, "Label1")->palette().color(QPalette::Window), QColor(128, 255, 255));
    QCOMPARE(control<QLabel>(f, "Label1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// One row for each sample set on each of two displays: on 1024 x 768 the width sets the factor, on
// 1920 x 1080 the height. The sets are read from the folder, so a set added there is tested
// without a change here.
void tst_frmkanjiy1::overlay_covers_the_bundled_sentences_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QRect>("display");
    const QDir samples(source_path("assets/samples"));
    for (const QString& set : samples.entryList({"*.ka4"}, QDir::Files, QDir::Name))
        for (const QRect& display : {QRect(0, 0, 1024, 768), QRect(0, 0, 1920, 1080)})
            QTest::addRow("%s %dx%d", qPrintable(set), display.width(), display.height()) << set << display;
}

// The coloured label has to hide the same kanji in the sentence below it, or parts of that kanji
// would show beside it. This measures the real text width of the font instead of the fixed width
// per character used in overlay_over_the_target.
void tst_frmkanjiy1::overlay_covers_the_bundled_sentences()
{
    QFETCH(QString, set);
    QFETCH(QRect, display);
    for (int q = 0; q < 10; ++q) {
        // A new state for each q, because the order is drawn when the form loads and only the
        // first question is looked at.
        test_program t;
        t.screen.rect = display;
        QCOMPARE(load_for_drill(t.st, source_path("assets/samples"), set), file_error::none);
        // with eight zero draws the order is 0,2,3,...,9,1; the last draw brings q first
        const int a = q == 0 ? 0 : q == 1 ? 9 : q - 1;
        // For q = 5 the list 0, 2, 3, 4, 5, ... has problem 5 at index 4, so a is 4 and the last
        // draw is 0.45. The added half puts the draw in the middle of its tenth, where float
        // rounding cannot tip it to a neighbour. Problem 1 stands at the end, hence index 9.
        t.rnd.script.assign(8, 0.0f);
        t.rnd.script.push_back((a + 0.5f) / 10.0f);
        frmkanjiy1 f(t.app);
        f.Form_Load();
        QCOMPARE(int(f.order()[0]), q);
        const QFontMetricsF fm(control<QLabel>(f, "lblmondai")->font());
        const QString shown = t.st.problems[q].hyoji;
        const int i = t.st.problems[q].iti;
        // iti counts from 1, so iti - 1 characters stand before the kanji. The right edge is taken
        // from the length of kanji and not from mojisu, because the shown sentence no longer has
        // the kana in it.
        const double kanji_left = control<QLabel>(f, "lblmondai")->x() + fm.horizontalAdvance(shown.left(i - 1));
        const double kanji_right = control<QLabel>(f, "lblmondai")->x() + fm.horizontalAdvance(shown.left(i - 1 + t.st.problems[q].kanji.size()));
        const QRect over = control<QLabel>(f, "Label1")->geometry();
        // Text widths are fractions while the label stands on whole pixels, so half a pixel is
        // allowed on either side.
        QVERIFY2(over.left() <= kanji_left + 0.5, qPrintable(shown));
        QVERIFY2(over.left() + over.width() >= kanji_right - 0.5, qPrintable(shown));
        QCOMPARE(over.top(), control<QLabel>(f, "lblmondai")->y());
        QVERIFY(over.height() >= fm.height() - 1);
        QCOMPARE(control<QLabel>(f, "Label1")->font(), control<QLabel>(f, "lblmondai")->font());
    }
}

// The answer has to match the reading character for character: a blank is not trimmed, and
// katakana or a large kana in place of a small one is not folded. Each row becomes problem 0,
// which the fixed order asks first.
void tst_frmkanjiy1::marking_data()
{
    QTest::addColumn<QString>("mondai");
    QTest::addColumn<QString>("kanji");
    QTest::addColumn<int>("iti");
    QTest::addColumn<int>("mojisu");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mark");
    QTest::addRow("exact") << "かわであそぶ" << "川" << 1 << 2 << "かわ" << "○";
    QTest::addRow("trailing blank") << "かわであそぶ" << "川" << 1 << 2 << "かわ " << "×";
    QTest::addRow("katakana") << "かわであそぶ" << "川" << 1 << 2 << "カワ" << "×";
    QTest::addRow("large kana for a small one") << "しゃしんをとる" << "写真" << 1 << 4 << "しやしん" << "×";
    QTest::addRow("small kana") << "しゃしんをとる" << "写真" << 1 << 4 << "しゃしん" << "○";
    QTest::addRow("empty answer") << "かわであそぶ" << "川" << 1 << 2 << "" << "×";
}

void tst_frmkanjiy1::marking()
{
    QFETCH(QString, mondai);
    QFETCH(QString, kanji);
    QFETCH(int, iti);
    QFETCH(int, mojisu);
    QFETCH(QString, typed);
    QFETCH(QString, mark);
    typed_problem set[10];
    std::copy(std::begin(ten), std::end(ten), set);
    set[0] = {mondai, kanji, iti, mojisu};
    drill d(true, set);
    frmkanjiy1& f = *d.f;
    d.answer(typed);
    f.cmdtasikame_Click();
    // No events have run since the click, so the form still stands in its pause and the mark can
    // be checked. A call that turns the event loop before these lines would bring up the next
    // question.
    QVERIFY(f.marking());
    QCOMPARE(control<QLabel>(f, "lblmaru")->text(), mark);
    QVERIFY(control<QLabel>(f, "lblmaru")->isVisibleTo(&f));
    QVERIFY(!control<QLineEdit>(f, "txtkana")->isVisibleTo(&f));
    QVERIFY(!control<QLabel>(f, "lblmondai")->isVisibleTo(&f));
    // the reading now stands where the kanji stood
    QCOMPARE(control<QLabel>(f, "Label1")->text(), d.t.st.problems[0].kotae);
    const bool right = mark == QStringLiteral("○");
    QCOMPARE(d.t.st.seikai_su, int16_t(right ? 1 : 0));
    QCOMPARE(d.shown_segments(), right ? 1 : 0);
    // The steps fill from the bottom: the first right answer lights step 0, the one labelled 10.
    QCOMPARE(control<QLabel>(f, "lblten", 0)->isVisibleTo(control<QWidget>(f, "picten")), right);
    QCOMPARE(d.t.snd.played, QStringList{right ? "seikai.wav" : "matigai.wav"});
}

void tst_frmkanjiy1::empty_reading()
{
    typed_problem set[10];
    std::copy(std::begin(ten), std::end(ten), set);
    // With mojisu 0 there is nothing to read and nothing to cover, so the label stays hidden and
    // the hint has no first kana to show. The untouched answer field equals the empty reading, so
    // it is marked right.
    set[0] = {"かわであそぶ", "", 3, 0};
    drill d(true, set);
    frmkanjiy1& f = *d.f;
    QVERIFY(!control<QLabel>(f, "Label1")->isVisibleTo(&f));
    f.lblhinto_Click();
    QCOMPARE(control<click_label>(f, "lblhinto")->text(), QString());
    f.cmdtasikame_Click();
    QCOMPARE(control<QLabel>(f, "lblmaru")->text(), QStringLiteral("○"));
    QCOMPARE(d.t.st.seikai_su, int16_t(1));
}

// Covers the second step of marking: what was hidden for the mark comes back, the answer and the
// hint are reset, and the redo button becomes usable now that there is a previous question.
void tst_frmkanjiy1::next_question_after_the_pause()
{
    drill d;
    frmkanjiy1& f = *d.f;
    d.answer("かわ");
    f.cmdtasikame_Click();
    d.settle();
    QVERIFY(!f.marking());
    QCOMPARE(f.current(), int16_t(1));
    QCOMPARE(control<QLabel>(f, "lblkai")->text(), QStringLiteral("だい2もん"));
    QVERIFY(!control<QLabel>(f, "lblmaru")->isVisibleTo(&f));
    QVERIFY(control<QLineEdit>(f, "txtkana")->isVisibleTo(&f));
    QVERIFY(control<QLabel>(f, "lblmondai")->isVisibleTo(&f));
    QVERIFY(control<QLineEdit>(f, "txtkana")->text().isEmpty());
    QCOMPARE(control<click_label>(f, "lblhinto")->text(), QStringLiteral("？"));
    QVERIFY(control<QPushButton>(f, "cmdmodoru")->isEnabled());
    QCOMPARE(control<QLabel>(f, "lblmondai")->text(), QStringLiteral("席にすわる"));  // problem 2 comes second
    QCOMPARE(control<QLabel>(f, "Label1")->text(), QStringLiteral("席"));
}

void tst_frmkanjiy1::pause_guard()
{
    drill d;
    frmkanjiy1& f = *d.f;
    d.answer("かわ");
    f.cmdtasikame_Click();
    // a second press, the board, "けす" and "もどる" during the pause do nothing
    d.answer("x");
    f.cmdtasikame_Click();
    f.lbl1_Click(17);
    f.cmdkesu_Click();
    f.cmdmodoru_Click();
    // The field was set directly, which no guard stops, so the "x" shows what the handlers did.
    // The board key would have made it "xあ" and the clear button would have emptied it. A second
    // marking would have judged "x" wrong and added another sound.
    QCOMPARE(control<QLineEdit>(f, "txtkana")->text(), QStringLiteral("x"));
    QCOMPARE(d.t.st.seikai_su, int16_t(1));
    QCOMPARE(d.t.snd.played, QStringList{"seikai.wav"});
    QCOMPARE(control<QLabel>(f, "lblmaru")->text(), QStringLiteral("○"));
    // the hint is not guarded
    f.lblhinto_Click();
    QCOMPARE(control<click_label>(f, "lblhinto")->text(), QStringLiteral("か"));
    d.settle();
    QCOMPARE(f.current(), int16_t(1));
    QVERIFY(!f.redoing());
}

void tst_frmkanjiy1::pause_does_not_block()
{
    drill d;
    // Set after the form was loaded, so the test relies on the form taking the pause from the app
    // when it marks.
    d.t.app.pause = std::chrono::milliseconds(300);
    frmkanjiy1& f = *d.f;
    f.show();
    // Told by order, not by the clock (a loaded machine stretches every interval):
    // a timer due at half the pause, started before the click, must run while the
    // mark is still shown, and so must an event queued after the click.
    bool half_way_marking = false, queued_marking = false;
    QTimer::singleShot(d.t.app.pause / 2, &f, [&] { half_way_marking = f.marking() && f.current() == 0; });
    d.answer("かわ");
    f.cmdtasikame_Click();
    // the handler returned before the pause ended
    QVERIFY(f.marking());
    QCOMPARE(f.current(), int16_t(0));
    QTimer::singleShot(0, &f, [&] { queued_marking = f.marking() && f.current() == 0; });
    // The limit of 10 seconds only ends a hang. The two flags decide the test, so a slow machine
    // does not fail it as long as the order of events holds.
    QTRY_VERIFY_WITH_TIMEOUT(!f.marking(), 10000);
    QVERIFY2(queued_marking, "events waited for the pause");
    QVERIFY2(half_way_marking, "the pause ended before half its time");
    QCOMPARE(f.current(), int16_t(1));
}

// A redo takes the previous question again as practice: it shows the mark but leaves the score,
// the column and the sounds alone, then returns to the question it was called from. That question
// starts afresh, since the text and hint left there are cleared.
void tst_frmkanjiy1::redo_pass()
{
    drill d;
    frmkanjiy1& f = *d.f;
    d.mark_and_go("ちがう");
    QCOMPARE(d.t.snd.played, QStringList{"matigai.wav"});
    control<QLineEdit>(f, "txtkana")->setText("はた");
    f.lblhinto_Click();
    f.cmdmodoru_Click();
    QVERIFY(f.redoing());
    QVERIFY(!control<QPushButton>(f, "cmdmodoru")->isEnabled());
    QCOMPARE(f.current(), int16_t(0));
    QCOMPARE(control<QLabel>(f, "lblkai")->text(), QStringLiteral("なおし"));
    QCOMPARE(control<click_label>(f, "lblhinto")->text(), QStringLiteral("？"));
    QVERIFY(control<QLineEdit>(f, "txtkana")->text().isEmpty());
    QCOMPARE(control<QLabel>(f, "lblmondai")->text(), QStringLiteral("川であそぶ"));
    // a right answer in the redo pass: the mark only
    d.answer("かわ");
    f.cmdtasikame_Click();
    QCOMPARE(control<QLabel>(f, "lblmaru")->text(), QStringLiteral("○"));
    QCOMPARE(control<QLabel>(f, "Label1")->text(), QStringLiteral("かわ"));
    // Still the one sound of the first, counted answer. A right answer that counted would have
    // added "seikai.wav" here, a score of 1 and one lit step.
    QCOMPARE(d.t.snd.played, QStringList{"matigai.wav"});
    QCOMPARE(d.t.st.seikai_su, int16_t(0));
    QCOMPARE(d.shown_segments(), 0);
    d.settle();
    // back on the question that was current before the redo
    QCOMPARE(f.current(), int16_t(1));
    QVERIFY(!f.redoing());
    QCOMPARE(control<QLabel>(f, "lblkai")->text(), QStringLiteral("だい2もん"));
    QVERIFY(control<QPushButton>(f, "cmdmodoru")->isEnabled());
    QCOMPARE(control<QLabel>(f, "lblmondai")->text(), QStringLiteral("席にすわる"));
    // a wrong answer in a redo pass plays nothing either
    f.cmdmodoru_Click();
    d.mark_and_go("ちがう");
    QCOMPARE(d.t.snd.played, QStringList{"matigai.wav"});
    // The redo returned to question 1 after a wrong answer too. It neither repeats the question
    // nor moves on to question 2.
    QCOMPARE(f.current(), int16_t(1));
}

void tst_frmkanjiy1::redo_only_the_previous_question()
{
    drill d;
    frmkanjiy1& f = *d.f;
    f.cmdmodoru_Click();  // disabled on the first question: nothing to take again
    QVERIFY(!f.redoing());
    QCOMPARE(f.current(), int16_t(0));
    d.mark_and_go("x");
    d.mark_and_go("x");
    f.cmdmodoru_Click();
    f.cmdmodoru_Click();  // one redo pass at a time
    // Two answers lead to question 2 and the first press goes back to 1. If the second press
    // counted as well, this would be 0.
    QCOMPARE(f.current(), int16_t(1));
}

void tst_frmkanjiy1::tenth_question_goes_to_score()
{
    drill d;
    frmkanjiy1& f = *d.f;
    // The form has to be on screen, because settle() also accepts a hidden form as done and the
    // last check needs it to go from visible to hidden. The same holds for the other tests that
    // look at isVisible.
    f.show();
    for (int k = 0; k < 10; ++k) {
        // Checked before each answer, so the score screen must come after the tenth mark and no
        // earlier.
        QCOMPARE(f.current(), int16_t(k));
        QVERIFY(d.t.nav.calls.isEmpty());
        d.answer(d.reading());
        f.cmdtasikame_Click();
        QCOMPARE(d.shown_segments(), k + 1);
        d.settle();
    }
    QCOMPARE(d.t.nav.calls, QStringList{"score"});
    QVERIFY(!f.isVisible());
    QCOMPARE(d.t.st.seikai_su, int16_t(10));
    QCOMPARE(d.t.snd.played.count("seikai.wav"), 10);
    QVERIFY(d.t.st.kiroku_mati);
    // every slot now holds its reading and display sentence
    QCOMPARE(d.t.st.problems[9].kotae, QStringLiteral("ねったい"));
    QCOMPARE(d.t.st.problems[9].hyoji, QStringLiteral("熱帯のしま"));
}

// A slot that cannot be used must not stop the drill. The pupil is told once, when its turn comes,
// and the old sentence stays on screen, but the question still counts as one of the ten.
void tst_frmkanjiy1::broken_problem_keeps_the_drill_going()
{
    typed_problem set[10];
    std::copy(std::begin(ten), std::end(ten), set);
    set[2] = {"", "", 0, 0};  // an empty slot, asked second
    drill d(true, set);
    frmkanjiy1& f = *d.f;
    f.show();
    QVERIFY(d.t.ask.shown.empty());
    d.mark_and_go("かわ");
    QCOMPARE(d.t.ask.shown.size(), size_t(1));
    QCOMPARE(d.t.ask.shown[0].text, QStringLiteral("この問題は使えません。"));
    QCOMPARE(d.t.ask.shown[0].title, QStringLiteral("問題の変更"));
    QCOMPARE(d.t.ask.shown[0].kind, buttons::ok);
    // what was shown stays; the pupil can still answer and move on
    QCOMPARE(control<QLabel>(f, "lblmondai")->text(), QStringLiteral("川であそぶ"));
    f.lblhinto_Click();
    QCOMPARE(control<click_label>(f, "lblhinto")->text(), QString());
    // Nine more answers finish questions 2 to 10. The broken slot has an empty reading, so "x" is
    // wrong there too and the score stays at the 1 from the first question.
    for (int k = 1; k < 10; ++k) d.mark_and_go("x");
    QTRY_COMPARE(d.t.nav.calls, QStringList{"score"});
    QCOMPARE(d.t.st.seikai_su, int16_t(1));
}

// The same failure on the first question, where there is no earlier sentence to leave standing, so
// the sentence and its label stay empty. The message already comes during Form_Load. The target
// asks for characters 2 to 4 of a sentence of two, and the cut yields the one that is there.
void tst_frmkanjiy1::broken_first_problem()
{
    typed_problem set[10];
    std::copy(std::begin(ten), std::end(ten), set);
    set[0] = {"かわ", "川", 2, 3};  // runs past the end
    drill d(true, set);
    frmkanjiy1& f = *d.f;
    QCOMPARE(d.t.ask.texts(), QStringList{"この問題は使えません。"});
    QVERIFY(control<QLabel>(f, "lblmondai")->text().isEmpty());
    QVERIFY(!control<QLabel>(f, "Label1")->isVisibleTo(&f));
    // marked against what was cut before the failure
    QCOMPARE(d.t.st.problems[0].kotae, QStringLiteral("わ"));
    d.answer("わ");
    f.cmdtasikame_Click();
    QCOMPARE(control<QLabel>(f, "lblmaru")->text(), QStringLiteral("○"));
}

// Going back asks for the cover and closes the form. Ending asks for "end" and leaves the form
// visible, so in that row only the dropped step shows that the marking was cut short.
void tst_frmkanjiy1::menus_during_the_pause_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("closed");
    QTest::addRow("もどる") << "mnuback" << QStringList{"cover"} << true;
    QTest::addRow("おわり") << "mnuend" << QStringList{"end"} << false;
}

void tst_frmkanjiy1::menus_during_the_pause()
{
    QFETCH(QString, item);
    QFETCH(QStringList, calls);
    QFETCH(bool, closed);
    drill d;
    frmkanjiy1& f = *d.f;
    f.show();
    d.answer("かわ");
    f.cmdtasikame_Click();
    f.findChild<QAction*>(item)->trigger();
    QCOMPARE(d.t.nav.calls, calls);
    QCOMPARE(!f.isVisible(), closed);
    // the rest of the marking never comes
    QTest::qWait(20);
    QCoreApplication::processEvents();
    // The pause is 0, so the wait of 20 ms gives a step that was still pending ample time to run.
    // It would have moved to question 1 and changed the caption to "だい2もん".
    QCOMPARE(f.current(), int16_t(0));
    QCOMPARE(control<QLabel>(f, "lblkai")->text(), QStringLiteral("だい１もん"));
    QCOMPARE(d.t.nav.calls, calls);
}

// The keys lie in five rows of 18 and the kana columns run from right to left: あ is 17 at the end
// of the first row, い is 35 just below it, and お is 89 at the end of the last row. The small kana
// are at the left edge.
void tst_frmkanjiy1::board_captions_and_blanks()
{
    drill d;
    frmkanjiy1& f = *d.f;
    struct spot { int index; const char* caption; QColor back; };
    const spot spots[] = {
        {0, "ゃ", {128, 128, 128}}, {1, "っ", {128, 128, 128}}, {2, "ぱ", {0, 255, 255}},
        {6, "が", {0, 255, 0}},     {7, "ん", {255, 255, 0}},   {17, "あ", {255, 255, 0}},
        {35, "い", {255, 255, 0}},  {36, "ゅ", {128, 128, 128}}, {58, "で", {0, 255, 0}},
        {72, "ょ", {128, 128, 128}}, {80, "を", {255, 255, 0}},  {89, "お", {255, 255, 0}},
        {18, "", {128, 128, 128}},  {28, "", {255, 255, 0}},    {64, "", {255, 255, 0}},
    };
    for (const spot& s : spots) {
        QPushButton* b = control<QPushButton>(f, "lbl1", s.index);
        QCOMPARE(b->objectName(), QStringLiteral("lbl1(%1)").arg(s.index));
        QCOMPARE(b->text(), QString::fromUtf8(s.caption));
        QCOMPARE(b->palette().color(QPalette::Button), s.back);
        // Qt can draw a disabled button in other colours. The blanks are disabled keys, so the
        // disabled colour is checked too, to keep them in the colour of their group.
        QCOMPARE(b->palette().color(QPalette::Disabled, QPalette::Button), s.back);
    }
    QList<int> disabled;
    for (int i = 0; i < 90; ++i) {
        QVERIFY(control<QPushButton>(f, "lbl1", i)->isVisibleTo(&f));
        QCOMPARE(control<QPushButton>(f, "lbl1", i)->parentWidget(), static_cast<QWidget*>(control<QFrame>(f, "picboard")));
        if (!control<QPushButton>(f, "lbl1", i)->isEnabled()) disabled << i;
    }
    // The places without a kana, 15 of the 90. Index 28, for example, is row 1, column 10: the や
    // column in the row of い. A change to the layout of the board has to change this list as well.
    QCOMPARE(disabled, (QList<int>{18, 19, 25, 26, 28, 37, 43, 44, 54, 55, 61, 62, 64, 73, 79}));
    // a blank cannot be pressed
    f.show();
    QTest::mouseClick(control<QPushButton>(f, "lbl1", 18), Qt::LeftButton);
    QVERIFY(control<QLineEdit>(f, "txtkana")->text().isEmpty());
}

void tst_frmkanjiy1::board_sizes_and_touching()
{
    drill d;  // 1024 x 768
    frmkanjiy1& f = *d.f;
    const double b = f.scale();
    for (int i = 0; i < 90; ++i) {
        const bool small = i == 0 || i == 1 || i == 36 || i == 72;
        // The keys for ゃ, っ, ゅ and ょ have the smaller face. At the factor of 1.28 they come to
        // 25.6 points and the others to 35.84.
        QVERIFY(qAbs(control<QPushButton>(f, "lbl1", i)->font().pointSizeF() - (small ? 20 : 28) * b) < 1e-3);
        QCOMPARE(control<QPushButton>(f, "lbl1", i)->font().family(), QApplication::font().family());
        // the default face must really hold every kana of the board
        const QString kana = control<QPushButton>(f, "lbl1", i)->text();
        if (!kana.isEmpty()) QVERIFY2(QFontMetrics(control<QPushButton>(f, "lbl1", i)->font()).inFont(kana[0]), qPrintable(kana));
    }
    // QFontInfo tells which font is really used, unlike font().family() above. The test therefore
    // needs an IPA font on the machine as the one the default family resolves to.
    QVERIFY(QFontInfo(control<QPushButton>(f, "lbl1", 17)->font()).family().startsWith(QStringLiteral("IPA")));
    // neighbours touch: no gap, at most one pixel shared
    for (int i = 0; i < 90; ++i) {
        const QRect r = control<QPushButton>(f, "lbl1", i)->geometry();
        if (i % 18 != 17) {
            const QRect right = control<QPushButton>(f, "lbl1", i + 1)->geometry();
            // QRect::right() is the last pixel inside, so a neighbour that starts at right() + 1
            // touches without a gap, and one that starts at right() shares a pixel. Both occur
            // when sizes with a fraction are rounded. Column 17 has no right neighbour, and the
            // last row none below.
            QVERIFY2(right.left() <= r.right() + 1 && right.left() >= r.right(), qPrintable(QString::number(i)));
            QCOMPARE(right.top(), r.top());
        }
        if (i < 72) {
            const QRect below = control<QPushButton>(f, "lbl1", i + 18)->geometry();
            QVERIFY2(below.top() <= r.bottom() + 1 && below.top() >= r.bottom(), qPrintable(QString::number(i)));
        }
    }
    const QRect all = control<QPushButton>(f, "lbl1", 0)->geometry().united(control<QPushButton>(f, "lbl1", 89)->geometry());
    // The corner keys span the whole board: 18 * 40 = 720 wide and 5 * 40 = 200 high in the
    // design, which is 921.6 by 256 here. The slack of 1.5 covers the rounding at both ends, so
    // the error must not add up from key to key.
    QVERIFY(qAbs(all.width() - 720 * b) <= 1.5);
    QVERIFY(qAbs(all.height() - 200 * b) <= 1.5);
}

void tst_frmkanjiy1::board_appends_at_the_end()
{
    drill d;
    frmkanjiy1& f = *d.f;
    f.show();
    QTest::mouseClick(control<QPushButton>(f, "lbl1", 17), Qt::LeftButton);  // あ
    QTest::mouseClick(control<QPushButton>(f, "lbl1", 16), Qt::LeftButton);  // か
    QCOMPARE(control<QLineEdit>(f, "txtkana")->text(), QStringLiteral("あか"));
    control<QLineEdit>(f, "txtkana")->setCursorPosition(0);
    QTest::mouseClick(control<QPushButton>(f, "lbl1", 0), Qt::LeftButton);  // ゃ, still at the end
    QCOMPARE(control<QLineEdit>(f, "txtkana")->text(), QStringLiteral("あかゃ"));
}

void tst_frmkanjiy1::board_gives_focus_back_so_enter_marks()
{
    drill d;
    frmkanjiy1& f = *d.f;
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Focus is put on another button first, so that the check below shows the board moving it to
    // the answer field. The window must be active for this, as hasFocus() is false in an inactive
    // one.
    control<QPushButton>(f, "cmdkesu")->setFocus();
    QTest::mouseClick(control<QPushButton>(f, "lbl1", 16), Qt::LeftButton);  // か
    QTest::mouseClick(control<QPushButton>(f, "lbl1", 8), Qt::LeftButton);   // わ
    QVERIFY(control<QLineEdit>(f, "txtkana")->hasFocus());
    QTest::keyClick(control<QLineEdit>(f, "txtkana"), Qt::Key_Return);
    QVERIFY(f.marking());
    QCOMPARE(control<QLabel>(f, "lblmaru")->text(), QStringLiteral("○"));
}

void tst_frmkanjiy1::board_ignored_while_marked()
{
    drill d;
    frmkanjiy1& f = *d.f;
    f.show();
    d.answer("か");
    f.cmdtasikame_Click();
    // Key 8 is わ. Taken during the pause, it would turn the answer into "かわ", the right reading,
    // after it had been marked wrong.
    QTest::mouseClick(control<QPushButton>(f, "lbl1", 8), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(f, "txtkana")->text(), QStringLiteral("か"));
}

void tst_frmkanjiy1::hint_and_clear()
{
    drill d;
    frmkanjiy1& f = *d.f;
    f.show();
    QTest::mouseClick(control<click_label>(f, "lblhinto"), Qt::LeftButton);
    QCOMPARE(control<click_label>(f, "lblhinto")->text(), QStringLiteral("か"));
    QTest::mouseClick(control<click_label>(f, "lblhinto"), Qt::LeftButton);
    // A second press gives no second kana: the hint stays at the first one of "かわ".
    QCOMPARE(control<click_label>(f, "lblhinto")->text(), QStringLiteral("か"));
    d.answer("かわら");
    QTest::mouseClick(control<QPushButton>(f, "cmdkesu"), Qt::LeftButton);
    QVERIFY(control<QLineEdit>(f, "txtkana")->text().isEmpty());
    QTest::mouseClick(control<QPushButton>(f, "cmdtasikame"), Qt::LeftButton);
    // Marked wrong because the clear button left the field empty, not because of the "かわら" typed
    // before.
    QCOMPARE(control<QLabel>(f, "lblmaru")->text(), QStringLiteral("×"));
}


// A plan of three is asked as planned, without drawing an order, and the score
// screen follows the third; the column shows its points (2 of 3: 67, seven steps).
void tst_frmkanjiy1::plan_asked_in_order_then_score()
{
    test_program t;
    const int planned[] = {4, 1, 7};
    drill_plan plan{drill_kind::reading, QStringLiteral("よむ,れんしゅう（やりなおし）"), {}};
    for (int i : planned)
        plan.problems.push_back({QStringLiteral("s%1.ka4").arg(i),
                                 make_problem(drill_kind::reading, ten[i].mondai, ten[i].kanji, int16_t(ten[i].iti),
                                              int16_t(ten[i].mojisu))});
    load_plan(t.st, plan);
    t.rnd.script.assign(9, 0.5f);
    frmkanjiy1 f(t.app);
    f.Form_Load();
    f.show();
    // All nine draws are still there, so Form_Load took none: the order of a plan is kept. Had it
    // drawn one, the script would be shorter.
    QCOMPARE(t.rnd.script.size(), size_t(9));
    const QString readings[] = {QStringLiteral("す"), QStringLiteral("はた"), QStringLiteral("りく")};
    const bool answer_right[] = {true, false, true};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(f.current(), int16_t(k));
        // Builds the expected sentence from the raw problem, so it does not lean on the hyoji the
        // form stores. For problem 4, one character at index 3 is replaced and "とりの巣をみる" comes
        // out.
        QCOMPARE(control<QLabel>(f, "lblmondai")->text(), QString(ten[planned[k]].mondai).replace(
                     ten[planned[k]].iti - 1, ten[planned[k]].mojisu, ten[planned[k]].kanji));
        QCOMPARE(control<QLabel>(f, "lblkai")->text(), question_caption(k));
        QVERIFY(t.nav.calls.isEmpty());
        control<QLineEdit>(f, "txtkana")->setText(answer_right[k] ? readings[k] : QStringLiteral("ちがう"));
        f.cmdtasikame_Click();
        QTRY_VERIFY(!f.marking() || !f.isVisible());
        QCoreApplication::processEvents();
    }
    QCOMPARE(t.nav.calls, QStringList{"score"});
    QCOMPARE(t.st.seikai_su, int16_t(2));
    int shown = 0;
    for (int i = 0; i < 10; ++i) shown += control<QLabel>(f, "lblten", i)->isVisibleTo(control<QWidget>(f, "picten"));
    QCOMPARE(shown, 7);
    // One record for each question asked, in the order of the plan, with its file and its result.
    // There are three, not ten, although the column above has ten steps.
    QCOMPARE(t.st.last_drill.size(), size_t(3));
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(t.st.last_drill[size_t(k)].p.mondai, ten[planned[k]].mondai);
        QCOMPARE(t.st.last_drill[size_t(k)].p.kotae, readings[k]);
        QCOMPARE(t.st.last_drill[size_t(k)].set_file, QStringLiteral("s%1.ka4").arg(planned[k]));
        QCOMPARE(t.st.last_drill[size_t(k)].right, answer_right[k]);
    }
}

// The class with Q_OBJECT is declared in this .cpp, so the code moc makes for it has to be
// included here, below the class. Without that include the class has no meta-object code and the
// program does not link.
FUDEMARU_TEST_MAIN(tst_frmkanjiy1)
#include "tst_frmkanjiy1.moc"
