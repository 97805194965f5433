// What the screens really draw: each coloured face, ground and text looked at
// in the pixels of the shown window, not in its palette.
#include "cover/frmhyosi.h"
#include "editor/frmmondai.h"
#include "platform/qt_platform.h"
#include "reading/frmkanjiy1.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "results/frmtokuten.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/frmfutosa.h"
#include "writing/frmshosha.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Read together with the array below by position: load_questions gives problem i entry i of both.
// Keep ten entries in both, in the same order.
const char16_t* const questions[10] = {u"かわであそぶ", u"はたをふる", u"せきにすわる", u"まつのきがある",
                                       u"とりのすをみる", u"きぼうをもつ", u"はなたばをもらう",
                                       u"りくにあがる", u"ゆうきをだす", u"ねったいのしま"};
const char16_t* const kanji[10] = {u"川", u"旗", u"席", u"松", u"巣", u"希望", u"花束", u"陸", u"勇気", u"熱帯"};

void load_questions(test_program& t)
{
    for (int i = 0; i < 10; ++i) {
        t.st.problems[i].mondai = QString::fromUtf16(questions[i]);
        t.st.problems[i].kanji = t.st.problems[i].kotae = QString::fromUtf16(kanji[i]);
        t.st.problems[i].iti = 1;
        t.st.problems[i].mojisu = 2;
    }
}

// One screen of the program, opened as the program opens it and shown.
struct screen {
    // Declared before window, so it is destroyed after it: the form was built on t.app and must go
    // first.
    test_program t;
    std::unique_ptr<QWidget> window;

    // The display size and the problems are set first, then what the named screen needs; after
    // that the form is built and Form_Load run, so that the load meets finished data. Showing is
    // common to the screens and comes last. An unknown name ends the run.
    explicit screen(const QString& name, QSize display = QSize(1024, 768))
    {
        t.screen.rect = QRect(QPoint(0, 0), display);
        load_questions(t);
        if (name == "cover") {
            t.st.seiseki_siyou = true;  // its two buttons are shown
            auto f = std::make_unique<frmhyosi>(t.app);
            f->Form_Load();
            window = std::move(f);
        } else if (name == "reading") {
            t.st.seikai_su = 7;
            auto f = std::make_unique<frmkanjiy1>(t.app);
            f->Form_Load();
            window = std::move(f);
        } else if (name == "writing") {
            auto f = std::make_unique<frmshosha>(t.app);
            f->Form_Load();
            window = std::move(f);
        } else if (name == "widths") {
            auto f = std::make_unique<frmfutosa>(t.app);
            f->Form_Load();
            window = std::move(f);
        } else if (name == "editor") {
            QDir(t.folder()).mkdir("sets");
            t.st.hozon_basyo = t.path("sets");
            auto f = std::make_unique<frmmondai>(t.app);
            f->Form_Load();
            window = std::move(f);
        } else if (name == "score") {
            t.st.seikai_su = 7;
            t.st.seiseki_siyou = true;
            t.st.naiyou = QStringLiteral("よむ,よみかき１");
            auto f = std::make_unique<frmtokuten>(t.app);
            f->Form_Load();
            window = std::move(f);
        } else if (name == "grades") {
            auto f = std::make_unique<frmkekka>(t.app);
            f->Form_Load();
            window = std::move(f);
        } else if (name == "learners") {
            t.write_bytes("k4siyou.dat", " 1 \r\n" + sjis(QStringLiteral("たろう")) + "\r\n");
            t.write_bytes("k4たろう.dat", " 0 \r\n");
            auto f = std::make_unique<frmsiyousya>(t.app);
            f->Form_Load();
            window = std::move(f);
        } else {
            qFatal("no screen %s", qPrintable(name));
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qFatal("screen %s not shown", qPrintable(name));
        // FUDEMARU_LOOK_SHOTS=folder keeps a picture of each screen, to look at
        const QString shots = qEnvironmentVariable("FUDEMARU_LOOK_SHOTS");
        if (!shots.isEmpty()) window->grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
    }

    // findChild searches below the window and does not return the window itself; faces() handles
    // that case on its own. A name that is not found stops the run here, so callers use the result
    // unchecked.
    QWidget* control(const QString& name) const
    {
        auto* w = window->findChild<QWidget*>(name);
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }
};

// Points of a control's face inside its edge (a sunken edge is 4 pixels),
// off its caption and picture and off any control lying over it, in window
// coordinates.
QList<QPoint> face_points(QWidget* top, QWidget* w)
{
    // The uneven insets suit the grid below, whose last step lands one past the right and bottom
    // of this rectangle. For a control 100 by 40, inner runs from x 4 to 94 and is 91 wide, so the
    // samples run from 4 to 95 and leave four pixels of edge on both sides.
    const QRect inner = w->rect().adjusted(4, 4, -5, -5);
    QList<QRect> drawn;
    // The box a caption or picture takes up: a pixel wider on each side than its measured size,
    // centred, then moved to the top or left when the alignment asks for it. Other alignments stay
    // centred.
    const auto centred = [&](QSize size, Qt::Alignment align) {
        QRect r(QPoint(0, 0), size + QSize(2, 2));
        r.moveCenter(w->rect().center());
        if (align & Qt::AlignTop) r.moveTop(0);
        if (align & Qt::AlignLeft) r.moveLeft(0);
        return r;
    };
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (!b->text().isEmpty()) drawn << centred(QFontMetrics(b->font()).boundingRect(b->text()).size(), {});
        if (!b->icon().isNull()) drawn << centred(b->iconSize(), {});
        if (!b->text().isEmpty() && !b->icon().isNull()) drawn = {w->rect().adjusted(0, 3, 0, -3)};
    }
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
        drawn << centred(QFontMetrics(l->font()).size(0, l->text()), l->alignment());
    QList<QPoint> out;
    // A grid of 7 by 7, so at most 49 points. A point is dropped when it falls in one of the drawn
    // boxes or when another control lies over it.
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            const QPoint p(inner.left() + inner.width() * i / 6, inner.top() + inner.height() * j / 6);
            if (std::any_of(drawn.begin(), drawn.end(), [p](const QRect& r) { return r.contains(p); })) continue;
            // childAt gives null where no child lies under the point, and the window itself is
            // then what shows. That lets one test serve both for a control and for the window's
            // own ground.
            QWidget* over = top->childAt(w->mapTo(top, p));
            if ((over ? over : top) != w) continue;
            out << w->mapTo(top, p);
        }
    return out;
}

QColor at(const QImage& img, QPoint p)
{
    return img.pixelColor(p);
}

// A style that, as some desktops' do, puts icons on the buttons of dialogs.
struct icons_on_buttons : QProxyStyle {
    icons_on_buttons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    // Answers one hint itself and passes the others on to the Fusion style, so the icons on dialog
    // buttons are the one thing that changes.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* out) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, out);
    }
};

// Weighted brightness in thousandths, kept in whole numbers because it is used for comparisons
// alone: white gives 255000, magenta 299*255 + 114*255 = 105315. Three quarters of that, the limit
// for shadow in the tests below, is 78986.
int luminance(const QColor& c)
{
    return 299 * c.red() + 587 * c.green() + 114 * c.blue();
}

}  // namespace

// Qt Test calls the private slots in the order declared and runs a test once for each row its
// _data slot adds. A test that fetches a screen name opens a new screen per row, so clicks and
// emptied captions do not carry over. The application's style is shared by the tests; the last one
// replaces it and puts it back.
class tst_rendered_look : public QObject {
    Q_OBJECT
private slots:
    void faces_data();
    void faces();
    void text_ink_data();
    void text_ink();
    void chosen_options_sink_data();
    void chosen_options_sink();
    void pressed_buttons_keep_their_colour_data();
    void pressed_buttons_keep_their_colour();
    void start_list_shows_no_choice();
    void message_buttons_have_no_icons_data();
    void message_buttons_have_no_icons();
};

// A row gives the exact colour a control's free face must have once the option in choose, if there
// is one, has been clicked. A control can be listed twice to cover both states: opkaki stands once
// unchosen and once chosen, with the same colour.
void tst_rendered_look::faces_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("choose");  // an option to choose first, or empty
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QSize>("display");
    struct row { const char* screen; const char* control; const char* choose; QColor colour; };
    const QColor cyan(0, 255, 255), yellow(255, 255, 0), green(0, 255, 0), magenta(255, 0, 255);
    const row rows[] = {
        // the cover: よみかた is chosen when it opens, がくしゅうをはじめる is greyed
        {"cover", "opyomi", "", QColor(0, 192, 192)},
        {"cover", "opkaki", "", QColor(0, 192, 192)},
        {"cover", "opkaki", "opkaki", QColor(0, 192, 192)},
        {"cover", "cmdok", "", green},
        {"cover", "cmdsiyosya", "", QColor(255, 255, 255)},
        {"cover", "cmdseiseki", "", yellow},
        {"cover", "cmdmondai", "", magenta},
        {"cover", "client", "", QColor(255, 255, 128)},
        // the reading drill; もどる is greyed at the first question
        {"reading", "cmdmodoru", "", QColor(128, 128, 255)},
        {"reading", "cmdtasikame", "", QColor(0, 192, 192)},
        {"reading", "cmdkesu", "", QColor(255, 128, 128)},
        {"reading", "lbl1(0)", "", QColor(128, 128, 128)},
        {"reading", "lbl1(19)", "", QColor(128, 128, 128)},
        {"reading", "lbl1(25)", "", yellow},
        {"reading", "lbl1(2)", "", cyan},
        {"reading", "lbl1(3)", "", green},
        {"reading", "lbl1(7)", "", yellow},
        {"reading", "lblmondai", "", QColor(255, 255, 255)},
        {"reading", "Label1", "", QColor(128, 255, 255)},
        // the writing drill, its six tools and its ground
        {"writing", "cmdtasikame", "", yellow},
        {"writing", "cmdmaru", "", yellow},
        {"writing", "cmdbatu", "", yellow},
        {"writing", "cmdrensyu", "", yellow},
        {"writing", "cmdtugi", "", yellow},
        {"writing", "cmdsen", "", cyan},
        {"writing", "cmdkesu", "", cyan},
        {"writing", "cmdyarinaosi", "", cyan},
        {"writing", "cmdclear", "", cyan},
        {"writing", "cmdfutosa", "", cyan},
        {"writing", "cmdcolor", "", cyan},
        {"writing", "pictool", "", green},
        {"writing", "pickotae", "", QColor(0, 128, 0)},
        {"writing", "lblkana", "", cyan},
        {"writing", "client", "", QColor(192, 255, 192)},
        // the width chooser opens at ふつう
        {"widths", "Option1", "", yellow},
        {"widths", "Option3", "", yellow},
        {"widths", "Option5", "Option5", yellow},
        {"widths", "Command1", "", yellow},
        {"widths", "frmfutosa", "", yellow},
        // the problem editor
        {"editor", "cmdmodoru", "", yellow},
        {"editor", "cmdtugi", "", yellow},
        {"editor", "cmdkesu", "", yellow},
        {"editor", "cmdhozon", "", green},
        {"editor", "cmdcancel", "", cyan},
        // the score screen
        {"score", "cmdkekka", "", cyan},
        {"score", "Command1", "", yellow},
        {"score", "Command2", "", green},
        {"score", "Command3", "", magenta},
        // the grade table, a grade chosen and not
        {"grades", "op1(0)", "", magenta},
        {"grades", "op1(3)", "op1(3)", magenta},
        {"grades", "op1(5)", "op1(3)", magenta},
        {"grades", "cmdkesu", "", yellow},
        {"grades", "cmdok", "", green},
        {"grades", "corner", "", cyan},
        // the learner screen
        {"learners", "Option1", "Option1", cyan},
        {"learners", "Option2", "Option1", cyan},
        {"learners", "Option3", "Option3", cyan},
        {"learners", "cmddel", "", magenta},
        {"learners", "Command2", "", green},
        {"learners", "client", "", QColor(192, 255, 255)},
    };
    // the screens that scale with the display, at three of its sizes
    const QStringList scaled{"cover", "reading", "writing", "score"};
    // Screens in scaled run at three display sizes, the others at 1024 by 768 alone, so a cover
    // row becomes three cases and a grades row one.
    for (const row& r : rows)
        for (QSize d : {QSize(1024, 768), QSize(800, 600), QSize(1920, 1080)}) {
            if (d != QSize(1024, 768) && !scaled.contains(QLatin1String(r.screen))) continue;
            QTest::addRow("%s %s%s%s at %dx%d", r.screen, r.control, *r.choose ? ", chosen " : "", r.choose,
                          d.width(), d.height())
                << QString::fromLatin1(r.screen) << QString::fromLatin1(r.control)
                << QString::fromLatin1(r.choose) << r.colour << d;
        }
}

void tst_rendered_look::faces()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QString, choose);
    QFETCH(QColor, colour);
    QFETCH(QSize, display);
    // The word struct is needed: the fetched string screen hides the type of the same name in this
    // function.
    struct screen s(screen, display);
    QWidget* top = s.window.get();
    if (!choose.isEmpty()) {
        QTest::mouseClick(s.control(choose), Qt::LeftButton);
        QVERIFY(qobject_cast<QAbstractButton*>(s.control(choose))->isChecked());
    }
    // The window's own name, as in the row for frmfutosa, has to be caught here because control()
    // looks among the children.
    QWidget* w = control == top->objectName() ? top : s.control(control);
    QVERIFY2(w->isVisible(), "the control is not shown");
    QCoreApplication::processEvents();

    const QImage img = top->grab().toImage();
    const QList<QPoint> points = face_points(top, w);
    // a label that fits its text closely, or a key its kana fills, has no free
    // ground but its centre, below
    const bool filled = qobject_cast<QLabel*>(w) || (w != top && w->parentWidget()->objectName() == "picboard");
    // Labels and the keys on picboard are let off the minimum of two points, but whatever points
    // they do have are compared below like the rest.
    if (!filled) QVERIFY2(points.size() >= 2, "no free face to look at");
    for (QPoint p : points)
        QVERIFY2(at(img, p) == colour, qPrintable(QStringLiteral("at %1,%2 of the window: %3")
                                                      .arg(p.x()).arg(p.y()).arg(at(img, p).name())));

    // the centre, with the caption and picture taken off
    auto* b = qobject_cast<QAbstractButton*>(w);
    auto* l = qobject_cast<QLabel*>(w);
    // The centre usually lies under the caption, so a second picture is taken without it. Nothing
    // is restored, because the screen belongs to this row. A control that is neither button nor
    // label has been judged by its free points already.
    if (b || l) {
        if (b) b->setText(QString()), b->setIcon(QIcon());
        if (l) l->setText(QString());
        const QImage bare = top->grab().toImage();
        const QPoint centre = w->mapTo(top, w->rect().center());
        QCOMPARE(at(bare, centre), colour);
    }
}

// A row has to name a colour that the control's ground and edge do not have, as text_ink() counts
// matching pixels wherever they lie: red text on a red ground would pass without a letter drawn.
void tst_rendered_look::text_ink_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("colour");
    QTest::addRow("cover lbl1") << "cover" << "lbl1" << QColor(0, 0, 255);
    QTest::addRow("cover opyomi") << "cover" << "opyomi" << QColor(255, 0, 0);
    QTest::addRow("reading lblkai") << "reading" << "lblkai" << QColor(0, 0, 255);
    QTest::addRow("reading lblhinto") << "reading" << "lblhinto" << QColor(255, 0, 255);
    QTest::addRow("reading Label1") << "reading" << "Label1" << QColor(255, 0, 0);
    QTest::addRow("writing lblkai") << "writing" << "lblkai" << QColor(0, 0, 255);
    QTest::addRow("writing lblkana") << "writing" << "lblkana" << QColor(255, 0, 0);
    QTest::addRow("score Label1") << "score" << "Label1" << QColor(0, 0, 255);
    QTest::addRow("score Label2") << "score" << "Label2" << QColor(255, 0, 0);
    QTest::addRow("score Label3") << "score" << "Label3" << QColor(0, 255, 0);
}

// Text is drawn in its own colour: the cores of its strokes are that colour exactly.
void tst_rendered_look::text_ink()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QColor, colour);
    struct screen s(screen);
    QWidget* w = s.control(control);
    QVERIFY(w->isVisible());
    if (auto* l = qobject_cast<QLabel*>(w)) QVERIFY2(!l->text().isEmpty(), "nothing written");
    const QImage img = w->grab().toImage();
    int ink = 0;
    // Exact equality leaves out the smoothed rims of the strokes, which are mixed with the ground.
    // Ten matching pixels are enough, so thin text passes as long as its strokes have some full
    // core.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ink += img.pixelColor(x, y) == colour ? 1 : 0;
    QVERIFY2(ink >= 10, qPrintable(QStringLiteral("%1 pixels of the text colour").arg(ink)));
}

void tst_rendered_look::chosen_options_sink_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("other");
    QTest::addRow("cover") << "cover" << "opyomi" << "opkaki";
    QTest::addRow("widths") << "widths" << "Option3" << "Option2";
    QTest::addRow("grades") << "grades" << "op1(2)" << "op1(4)";
    QTest::addRow("learners") << "learners" << "Option2" << "Option3";
}

// A chosen option is told by its edge alone: lit from the top left while it
// stands out, shadowed there while it is sunk in; its face keeps its colour.
void tst_rendered_look::chosen_options_sink()
{
    QFETCH(QString, screen);
    QFETCH(QString, chosen);
    QFETCH(QString, other);
    struct screen s(screen);
    QWidget* top = s.window.get();
    QTest::mouseClick(s.control(chosen), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QImage img = top->grab().toImage();
    // Brightness of the pixel at x, y of the named control. Both lambdas read the one picture
    // taken after the click, so the chosen option and the other are compared in the same state of
    // the screen.
    const auto edge = [&](const QString& name, int x, int y) {
        QWidget* w = s.control(name);
        return luminance(at(img, w->mapTo(top, QPoint(x, y))));
    };
    // Pixel 6, 6 lies past a four-pixel edge, which takes up 0 to 3, and so stands for the face.
    const auto face = [&](const QString& name) {
        QWidget* w = s.control(name);
        return luminance(at(img, w->mapTo(top, QPoint(6, 6))));
    };
    // Looks at the second and third pixel from the border, halfway along the side. With a yellow
    // face of 225930 the chosen option must be below 169447 there, while the other may equal its
    // face or be lighter.
    for (int d = 1; d <= 2; ++d) {
        const int mid_c = s.control(chosen)->height() / 2, mid_o = s.control(other)->height() / 2;
        QVERIFY2(edge(chosen, d, mid_c) < face(chosen) * 3 / 4, "the chosen option's left edge is not in shadow");
        QVERIFY2(edge(other, d, mid_o) >= face(other), "an option not chosen does not stand out");
        const int w_c = s.control(chosen)->width();
        QVERIFY2(edge(chosen, w_c / 2, d) < face(chosen) * 3 / 4, "the chosen option's top edge is not in shadow");
    }
    // Compared as colours, since two different colours can have the same luminance.
    QCOMPARE(at(img, s.control(chosen)->mapTo(top, QPoint(6, 6))), at(img, s.control(other)->mapTo(top, QPoint(6, 6))));
}

void tst_rendered_look::pressed_buttons_keep_their_colour_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("colour");
    QTest::addRow("cover cmdmondai") << "cover" << "cmdmondai" << QColor(255, 0, 255);
    QTest::addRow("reading cmdtasikame") << "reading" << "cmdtasikame" << QColor(0, 192, 192);
    QTest::addRow("writing cmdsen") << "writing" << "cmdsen" << QColor(0, 255, 255);
    QTest::addRow("score Command2") << "score" << "Command2" << QColor(0, 255, 0);
}

// Held down, a button sinks as a chosen option does; its face stays its colour.
void tst_rendered_look::pressed_buttons_keep_their_colour()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QColor, colour);
    struct screen s(screen);
    QWidget* top = s.window.get();
    auto* b = qobject_cast<QAbstractButton*>(s.control(control));
    const QImage up = top->grab().toImage();
    // setDown draws the button pressed without emitting pressed or clicked, so its command does
    // not run and the two pictures differ by the press alone.
    b->setDown(true);
    const QImage down = top->grab().toImage();
    b->setDown(false);
    const QList<QPoint> points = face_points(top, b);
    QVERIFY(points.size() >= 2);
    for (QPoint p : points) QCOMPARE(at(down, p), colour);
    // One pixel in from the left, halfway down. For cmdmondai, magenta with 105315, the raised
    // edge must be at least that bright and the pressed edge below 78986.
    const QPoint edge = b->mapTo(top, QPoint(1, b->height() / 2));
    QVERIFY2(luminance(at(up, edge)) >= luminance(colour), "the raised edge is not lit");
    QVERIFY2(luminance(at(down, edge)) < luminance(colour) * 3 / 4, "the pressed edge is not in shadow");
}

// Until the pupil chooses a set, no row of the start-up list looks chosen,
// though the list has the keyboard focus.
void tst_rendered_look::start_list_shows_no_choice()
{
    // Built by hand instead of through screen, whose cover case puts no sets in the folder: the
    // files and hozon_basyo have to be in place before Form_Load.
    test_program t;
    t.screen.rect = QRect(0, 0, 1024, 768);
    for (const char* name : {"a.ka4", "b.ka4", "c.ka4"}) t.add_fixture(QStringLiteral("おなじよみ.ka4"), QString::fromLatin1(name));
    t.st.hozon_basyo = t.folder();
    frmhyosi f(t.app);
    f.Form_Load();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    auto* list = f.findChild<QListWidget*>(QStringLiteral("File1"));
    QVERIFY(list);
    // Activation arrives through the event loop, so the focus is waited for. Without focus the
    // test would prove less: a list that has it must still show no row as chosen.
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(list->count(), 3);
    QVERIFY(list->selectedItems().isEmpty());

    // Returns the number of pixels that differ from the base colour, so 0 means plain. Two
    // columns, one pixel in from either end of the first row, are read from top to bottom: a row
    // 20 pixels high gives 40 samples.
    const auto rows_plain = [&] {
        const QImage img = list->viewport()->grab().toImage();
        const QColor base = list->palette().color(QPalette::Base);
        const QRect first = list->visualItemRect(list->item(0));
        // the row's ground, left and right of its text and across its height
        int off = 0;
        for (int y = first.top(); y <= first.bottom(); ++y)
            for (int x : {first.left() + 1, first.right() - 1}) off += img.pixelColor(x, y) == base ? 0 : 1;
        return off;
    };
    if (!qEnvironmentVariableIsEmpty("FUDEMARU_LOOK_SHOTS")) f.grab().save(QDir(qEnvironmentVariable("FUDEMARU_LOOK_SHOTS")).filePath("cover_list.png"));
    QCOMPARE(rows_plain(), 0);

    // once chosen, the choice shows
    list->setCurrentRow(0);
    list->item(0)->setSelected(true);
    QCoreApplication::processEvents();
    // Shows that rows_plain() can count a choice at all; without this, the 0 above could come from
    // looking at the wrong pixels.
    QVERIFY(rows_plain() > 0);
}

void tst_rendered_look::message_buttons_have_no_icons_data()
{
    QTest::addColumn<bool>("yes_no");
    QTest::addRow("ok") << false;
    QTest::addRow("yes or no") << true;
}

// The real message box: plain buttons, no icon on them and none beside the text.
void tst_rendered_look::message_buttons_have_no_icons()
{
    QFETCH(bool, yes_no);
    // Kept as a name, because the application owns its style and deletes the old one when another
    // is set; the name is enough to make it again.
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new icons_on_buttons);
    {
        // Shows that the style set above does put icons on dialog buttons; otherwise a message box
        // without them would prove nothing.
        QDialogButtonBox plain(QDialogButtonBox::Ok);
        QVERIFY2(!plain.button(QDialogButtonBox::Ok)->icon().isNull(), "the style puts no icon on buttons");
    }
    qt_prompts real;
    int buttons_seen = 0, with_icon = 0;
    // Starts as true, and buttons_seen as 0, so that the checks at the end cannot pass on a box
    // that was not looked at.
    bool box_icon = true;
    // Queued before message(), which holds this function until the box is answered: the timer
    // fires in the box's own event loop, while the box is the active modal widget. The locals
    // captured by reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        box_icon = !box->iconPixmap().isNull();
        for (QAbstractButton* b : box->buttons()) {
            ++buttons_seen;
            with_icon += b->icon().isNull() ? 0 : 1;
        }
        // Answers the box and so lets message() return. It comes last, after the icons and buttons
        // have been counted.
        box->buttons().first()->click();
    });
    real.message(nullptr, QStringLiteral("なまえを　ほぞんできませんでした。"), QStringLiteral("ふでまる"),
                 yes_no ? buttons::yes_no : buttons::ok);
    // Put back before the comparisons, since a failing QCOMPARE leaves the function at once and
    // the icon style would stay in place.
    QApplication::setStyle(before);
    QCOMPARE(buttons_seen, yes_no ? 2 : 1);
    QCOMPARE(with_icon, 0);
    QVERIFY(!box_icon);
}

FUDEMARU_TEST_MAIN(tst_rendered_look)
#include "tst_rendered_look.moc"
