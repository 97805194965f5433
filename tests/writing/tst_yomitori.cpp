// The second opinion through the real writing drill: strokes drawn on the pad
// with the mouse, a recognizer that answers from a script.
#include "core/settings.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/drawing_pad.h"
#include "writing/frmshosha.h"
#include "writing/yomitori.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>

using namespace kakijun;

namespace {

// our own models in the 256 box
const reference ju{{{40, 120}, {216, 120}}, {{128, 30}, {128, 230}}};
const reference san{{{70, 60}, {186, 60}}, {{90, 128}, {166, 128}}, {{40, 200}, {216, 200}}};

void move_with(QWidget* w, QPoint pos)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// a stroke through a bent middle, as a hand draws it
void stroke(QWidget* pad, QPoint from, QPoint to)
{
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint mid = (from + to) / 2 + QPoint(4, 4);
    move_with(pad, (from + mid) / 2);
    move_with(pad, mid);
    move_with(pad, (mid + to) / 2);
    move_with(pad, to);
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, to);
}

// One model stroke drawn into a box of the pad (the model's 256 box scaled onto it).
struct pen_on {
    QWidget* pad;
    QRect box;
    void operator()(const ref_stroke& s, bool backwards = false) const
    {
        const auto at = [&](QPointF p) {
            return box.topLeft() + QPoint(int(p.x() * box.width() / 256), int(p.y() * box.height() / 256));
        };
        if (backwards) stroke(pad, at(s.to), at(s.from));
        else stroke(pad, at(s.from), at(s.to));
    }
};

using guesses = std::vector<candidate>;
guesses g(const char16_t* t)
{
    return {{QString::fromUtf16(t), 0.9f}};
}

struct drill {
    test_program t;
    fake_handwriting reader;
    std::unique_ptr<frmshosha> f;

    explicit drill(const QString& kotae, bool with_reader = true)
    {
        t.screen.rect = QRect(0, 0, 1016, 700);
        for (int i = 0; i < 10; ++i) {
            t.st.problems[i].mondai = QStringLiteral("じゅうをかく");
            t.st.problems[i].kotae = kotae;
            t.st.problems[i].iti = 1;
            t.st.problems[i].mojisu = 3;
        }
        reader.models.insert(QStringLiteral("十"), ju);
        reader.models.insert(QStringLiteral("三"), san);
        if (with_reader) t.app.reader = &reader;
    }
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
    drawing_pad* pad() const { return w<drawing_pad>("pickotae"); }
    QString verdict() const { return w<QLabel>("lblyomitori")->text(); }
    const yomitori_panel* panel() const { return f->second_opinion(); }
    // たしかめ, and the reading's thread done (the window does not wait for it)
    void check()
    {
        QTest::mouseClick(w<QPushButton>("cmdtasikame"), Qt::LeftButton);
        if (panel()) QTRY_VERIFY_WITH_TIMEOUT(!panel()->busy(), 5000);
    }
};

int count_colour(const QImage& img, const QRect& r, const QColor& c)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}

void clear_store()
{
    QSettings s(QStringLiteral("morinoapri"), QString());
    s.clear();
}

}  // namespace

class tst_yomitori : public QObject {
    Q_OBJECT
private slots:
    void init() { clear_store(); }
    void verdicts_data();
    void verdicts();
    void two_characters_side_by_side();
    void the_stroke_meant_is_drawn_on_the_model_answer();
    void what_is_read_is_what_the_pad_shows();
    void read_while_the_pen_rests();
    void marking_and_next_take_it_away();
    void drill_as_before_without_it_data();
    void drill_as_before_without_it();
    void teacher_switch_is_kept_beside_the_grade_table_switch();
};

// how each case is written: the strokes of 十 or 三 in the box of the pad
enum class how { ju_right, ju_swapped, ju_reversed, san_for_ju, nothing };
Q_DECLARE_METATYPE(how)

void tst_yomitori::verdicts_data()
{
    QTest::addColumn<how>("written");
    QTest::addColumn<guesses>("read_as");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ring");
    QTest::addRow("right") << how::ju_right << g(u"十") << yomitori::read_text << true;
    QTest::addRow("down before across") << how::ju_swapped << g(u"十")
                                        << yomitori::read_text + "\n1かくめの かきじゅんを みてね" << true;
    QTest::addRow("down from the bottom") << how::ju_reversed << g(u"十")
                                          << yomitori::read_text + "\n2かくめの むきを みてね" << true;
    // another character: never a cross, only a gentle hint, and no order line
    QTest::addRow("三 for 十") << how::san_for_ju << g(u"三") << yomitori::unread_text << false;
    QTest::addRow("empty pad: nothing said") << how::nothing << g(u"十") << QString() << false;
}

void tst_yomitori::verdicts()
{
    QFETCH(how, written);
    QFETCH(guesses, read_as);
    QFETCH(QString, shown);
    QFETCH(bool, ring);
    drill d(QStringLiteral("十"));
    d.reader.script.push_back(read_as);
    d.open();
    QCOMPARE(d.reader.prepared, 0);  // nothing is loaded before the first stroke
    const pen_on pen{d.pad(), QRect(100, 40, 300, 300)};
    switch (written) {
    case how::ju_right: pen(ju[0]); pen(ju[1]); break;
    case how::ju_swapped: pen(ju[1]); pen(ju[0]); break;
    case how::ju_reversed: pen(ju[0]); pen(ju[1], true); break;
    case how::san_for_ju: for (const ref_stroke& s : san) pen(s); break;
    case how::nothing: break;
    }
    QCOMPARE(d.reader.prepared, written == how::nothing ? 0 : 1);
    QVERIFY(d.verdict().isEmpty());
    d.check();
    QCOMPARE(d.verdict(), shown);
    QCOMPARE(d.w("ringmaru")->isVisible(), ring);
    // the pupil still marks the attempt: ○ and × are there as always
    QVERIFY(d.w<QPushButton>("cmdmaru")->isEnabled());
    QVERIFY(d.w<QPushButton>("cmdbatu")->isEnabled());
    QCOMPARE(d.w<QLabel>("lblkotae")->text(), QStringLiteral("十"));
}

void tst_yomitori::two_characters_side_by_side()
{
    drill d(QStringLiteral("三十"));
    d.reader.script = {g(u"三"), g(u"十")};
    d.open();
    // 十 is written first, right of where 三 goes; 三's strokes come after
    const pen_on right{d.pad(), QRect(270, 60, 200, 200)}, left{d.pad(), QRect(20, 60, 200, 200)};
    right(ju[0]);
    right(ju[1]);
    left(san[0]);
    left(san[2]);  // bottom before middle
    left(san[1]);
    d.check();
    QCOMPARE(d.reader.reads, 2);
    QCOMPARE(d.reader.seen[0].size(), size_t(3));  // the left character first
    QCOMPARE(d.reader.seen[1].size(), size_t(2));
    QCOMPARE(d.verdict(), yomitori::read_text + "\n1もじめの 2かくめの かきじゅんを みてね");
    QVERIFY(d.w("ringmaru")->isVisible());
    // one of the two not read: not read as a whole
    drill e(QStringLiteral("三十"));
    e.reader.script = {g(u"三"), g(u"千")};
    e.open();
    const pen_on r2{e.pad(), QRect(270, 60, 200, 200)}, l2{e.pad(), QRect(20, 60, 200, 200)};
    for (const ref_stroke& s : san) l2(s);
    r2(san[0]);  // a 三 where 十 belongs
    r2(san[1]);
    r2(san[2]);
    e.check();
    QCOMPARE(e.verdict(), yomitori::unread_text);
}

void tst_yomitori::the_stroke_meant_is_drawn_on_the_model_answer()
{
    const QColor blue(0, 64, 255);
    drill d(QStringLiteral("十"));
    d.reader.script = {g(u"十")};
    d.open();
    const pen_on pen{d.pad(), QRect(100, 40, 300, 300)};
    pen(ju[1]);
    pen(ju[0]);
    d.check();
    QWidget* marker = d.w("picyomitori");
    QVERIFY(marker->isVisible());
    QCOMPARE(marker->geometry(), d.w("lblkotae")->geometry());
    // the across stroke (number 1): blue along the middle row of the model
    // answer, none near its top
    const QImage shot = d.f->centralWidget()->grab().toImage();
    const QRect answer = d.w("lblkotae")->geometry();
    const QFontMetrics fm(d.w("lblkotae")->font());
    const int em = fm.horizontalAdvance(QStringLiteral("十"));
    const int baseline = answer.top() + fm.ascent();
    const int across_y = int(baseline - 0.88 * em + 120.0 / 256 * em);
    const QRect band(answer.left(), across_y - 8, answer.width(), 17);
    const QRect above(answer.left(), answer.top(), answer.width(), std::max(1, across_y - 40 - answer.top()));
    QVERIFY2(count_colour(shot, band, blue) > em / 2, "no blue stroke across the model answer");
    QCOMPARE(count_colour(shot, above, blue), 0);
}

void tst_yomitori::what_is_read_is_what_the_pad_shows()
{
    drill d(QStringLiteral("十"));
    d.reader.script = {g(u"十"), g(u"十")};
    d.open();
    const pen_on pen{d.pad(), QRect(100, 40, 300, 300)};
    pen(ju[0]);
    pen(san[2]);                                      // a line too many ...
    QTest::mouseClick(d.w<QPushButton>("cmdyarinaosi"), Qt::LeftButton);  // ... undone
    pen(ju[1]);
    // a scribble, rubbed out with the eraser across its whole length
    stroke(d.pad(), QPoint(30, 350), QPoint(90, 350));
    QTest::mouseClick(d.w<QPushButton>("cmdkesu"), Qt::LeftButton);
    stroke(d.pad(), QPoint(20, 350), QPoint(100, 350));
    QTest::mouseClick(d.w<QPushButton>("cmdsen"), Qt::LeftButton);
    d.check();
    QCOMPARE(d.reader.seen.at(0).size(), size_t(2));
    QCOMPARE(d.verdict(), yomitori::read_text);
    // after clear nothing is left to read
    QTest::mouseClick(d.w<QPushButton>("cmdtugi"), Qt::LeftButton);
    QTest::mouseClick(d.w<QPushButton>("cmdclear"), Qt::LeftButton);
    d.check();
    QCOMPARE(d.reader.reads, 1);
    QVERIFY(d.verdict().isEmpty());
}

void tst_yomitori::read_while_the_pen_rests()
{
    drill d(QStringLiteral("十"));
    d.reader.script = {g(u"十"), g(u"十"), g(u"十"), g(u"十")};
    d.open();
    const pen_on pen{d.pad(), QRect(100, 40, 300, 300)};
    pen(ju[0]);
    pen(ju[1]);
    QCOMPARE(d.panel()->readings_done(), 0);  // not while the pupil is writing
    QTRY_COMPARE_WITH_TIMEOUT(d.panel()->readings_done(), 1, 2000);  // the pen rested: read ahead
    QCOMPARE(d.reader.reads, 1);
    QCOMPARE(d.reader.seen.back().size(), size_t(2));
    d.check();
    QCOMPARE(d.reader.reads, 1);  // the check takes what was read
    QCOMPARE(d.verdict(), yomitori::read_text);

    // a stroke after the reading ahead, checked at once: read again
    QTest::mouseClick(d.w<QPushButton>("cmdtugi"), Qt::LeftButton);
    pen(ju[0]);
    pen(ju[1]);
    QTRY_COMPARE_WITH_TIMEOUT(d.panel()->readings_done(), 2, 2000);
    QCOMPARE(d.reader.reads, 2);
    pen(san[2]);
    d.check();
    QCOMPARE(d.reader.reads, 3);
    QCOMPARE(d.reader.seen.back().size(), size_t(3));
    QCOMPARE(d.verdict(), yomitori::read_text + "\n2かくで かく じだよ");
}

void tst_yomitori::marking_and_next_take_it_away()
{
    drill d(QStringLiteral("十"));
    d.reader.script = {g(u"十")};
    d.open();
    const pen_on pen{d.pad(), QRect(100, 40, 300, 300)};
    pen(ju[1]);
    pen(ju[0]);
    d.check();
    QVERIFY(d.w("picyomitori")->isVisible());
    QTest::mouseClick(d.w<QPushButton>("cmdmaru"), Qt::LeftButton);
    QCOMPARE(d.w<QLabel>("lblkotae")->text(), QStringLiteral("○"));
    QVERIFY(!d.w("picyomitori")->isVisible());
    QVERIFY(!d.w("ringmaru")->isVisible());
    QVERIFY(!d.verdict().isEmpty());  // the words stay until the next question
    QTest::mouseClick(d.w<QPushButton>("cmdtugi"), Qt::LeftButton);
    QVERIFY(d.verdict().isEmpty());
    QCOMPARE(d.t.st.seikai_su, int16_t(1));
}

void tst_yomitori::drill_as_before_without_it_data()
{
    QTest::addColumn<int>("setup");  // 0 no recognizer, 1 not installed, 2 switched off by the teacher
    QTest::addRow("no recognizer") << 0;
    QTest::addRow("model or strokes not installed") << 1;
    QTest::addRow("teacher's switch off") << 2;
}

void tst_yomitori::drill_as_before_without_it()
{
    QFETCH(int, setup);
    QStringList plain;
    {
        drill bare(QStringLiteral("十"), false);
        bare.open();
        for (QObject* o : bare.f->findChildren<QObject*>())
            if (!o->objectName().isEmpty()) plain << o->objectName();
    }
    if (setup == 2) yomitori_hozon(false);
    drill d(QStringLiteral("十"), setup != 0);
    d.reader.present = setup != 1;
    d.reader.script = {g(u"十")};
    d.open();
    QStringList names;
    for (QObject* o : d.f->findChildren<QObject*>())
        if (!o->objectName().isEmpty()) names << o->objectName();
    // the teacher's switch leaves the stroke order view, which needs no recognizer
    const QStringList view{"cmdkakijun", "pickakijun", "mnukakijun", "mnukakijunmiru", "mnukakijuntomeru"};
    if (setup == 2) {
        for (const QString& n : view) QVERIFY2(names.removeOne(n), qPrintable(n));
    }
    QCOMPARE(names, plain);
    const pen_on pen{d.pad(), QRect(100, 40, 300, 300)};
    pen(ju[0]);
    pen(ju[1]);
    d.check();
    QCOMPARE(d.reader.reads, 0);
    QCOMPARE(d.reader.prepared, 0);
    QVERIFY(d.f->second_opinion() == nullptr);
}

void tst_yomitori::teacher_switch_is_kept_beside_the_grade_table_switch()
{
    QVERIFY(yomitori_yomi(true));  // absent: on when installed
    QVERIFY(!yomitori_yomi(false));
    mkanji2 st;
    st.seiseki_siyou = true;
    settei_hozon(st);
    {
        QSettings s(QStringLiteral("morinoapri"), QString());
        s.setValue(QStringLiteral("other/key"), QStringLiteral("kept"));
    }
    yomitori_hozon(false);
    QVERIFY(!yomitori_yomi(true));
    yomitori_hozon(true);
    QVERIFY(yomitori_yomi(false));
    QSettings s(QStringLiteral("morinoapri"), QString());
    QCOMPARE(s.value(QStringLiteral("password/yomitori")).toString(), QStringLiteral("True"));
    QCOMPARE(s.value(QStringLiteral("password/seiseki_siyou")).toString(), QStringLiteral("True"));
    QCOMPARE(s.value(QStringLiteral("other/key")).toString(), QStringLiteral("kept"));
    settei_yomi(st);
    QVERIFY(st.seiseki_siyou);
}

FUDEMARU_TEST_MAIN(tst_yomitori)
#include "tst_yomitori.moc"
