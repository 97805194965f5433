// What the screens really draw, looked at in pixels on the real forms at the
// displays a classroom has: bold text must come out heavier than regular text at
// every size, the slant of an italic drill font must show, and the best score
// must stand clear of "てん".
#include "cover/frmhyosi.h"
#include "platform/fonts.h"
#include "reading/frmkanjiy1.h"
#include "results/frmtokuten.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/frmshosha.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QtTest>
#include <memory>

namespace {

// One of the full-display screens, opened on fakes at a display size.
struct opened {
    test_program t;
    std::unique_ptr<QWidget> form;

    opened(const QString& which, QSize display, bool font_bold = false, bool font_italic = false, int seikai_su = 10)
    {
        t.screen.rect = QRect(QPoint(0, 0), display);
        t.st.font_bold = font_bold;
        t.st.font_italic = font_italic;
        t.st.seikai_su = int16_t(seikai_su);
        for (int i = 0; i < 10; ++i) {
            t.st.problems[i].mondai = QStringLiteral("かわであそぶ");
            t.st.problems[i].kanji = QStringLiteral("川");
            t.st.problems[i].kotae = QStringLiteral("川");
            t.st.problems[i].iti = 1;
            t.st.problems[i].mojisu = 2;
        }
        if (which == "cover") {
            auto f = std::make_unique<frmhyosi>(t.app);
            f->Form_Load();
            form = std::move(f);
        } else if (which == "reading") {
            auto f = std::make_unique<frmkanjiy1>(t.app);
            f->Form_Load();
            form = std::move(f);
        } else if (which == "writing") {
            auto f = std::make_unique<frmshosha>(t.app);
            f->Form_Load();
            form = std::move(f);
        } else {
            auto f = std::make_unique<frmtokuten>(t.app);
            f->Form_Load();
            form = std::move(f);
        }
    }
    QWidget* control(const QString& name) const
    {
        QWidget* w = form->findChild<QWidget*>(name);
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }
};

QString text_of(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

void set_text(QWidget* w, const QString& s)
{
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(s);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(s);
}

// The ink of a control's text, in the form's coordinates: the pixels that
// change when the text is taken away, on the form as it is composed.
struct ink {
    int pixels = 0;
    QRect box;
    QImage mask;  // white where there is ink, over `area`
    QRect area;
    // how much further right the upper half of the ink lies than the lower half
    double lean = 0;
};

ink ink_of(QWidget* form, QWidget* control)
{
    ink out;
    // the control and a margin about it: the text of a label may run past it
    const QRect r(control->mapTo(form, QPoint(0, 0)), control->size());
    out.area = r.adjusted(-r.width() / 2, -r.height() / 2, r.width() / 2, r.height() / 2) & form->rect();
    control->show();
    const QImage with = form->grab(out.area).toImage().convertToFormat(QImage::Format_RGB32);
    const QString text = text_of(control);
    set_text(control, QString());
    const QImage without = form->grab(out.area).toImage().convertToFormat(QImage::Format_RGB32);
    set_text(control, text);
    out.mask = QImage(with.size(), QImage::Format_Grayscale8);
    out.mask.fill(0);
    int left = with.width(), right = -1, top = with.height(), bottom = -1;
    QList<QPoint> points;
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = 0; x < with.width(); ++x) {
            const int d = std::max({qAbs(qRed(a[x]) - qRed(b[x])), qAbs(qGreen(a[x]) - qGreen(b[x])),
                                    qAbs(qBlue(a[x]) - qBlue(b[x]))});
            if (d < 96) continue;
            ++out.pixels;
            out.mask.setPixel(x, y, 255);
            points << QPoint(x, y);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return out;
    out.box = QRect(QPoint(left, top), QPoint(right, bottom)).translated(out.area.topLeft());
    const double middle = (top + bottom) / 2.0;
    double upper = 0, lower = 0;
    int n_upper = 0, n_lower = 0;
    for (const QPoint& p : points) {
        if (p.y() < middle) { upper += p.x(); ++n_upper; } else { lower += p.x(); ++n_lower; }
    }
    if (n_upper && n_lower) out.lean = upper / n_upper - lower / n_lower;
    return out;
}

// The control's font without its bold, in the same faces: the Regular of the
// face that draws the bold, so that weight is compared, not two designs (the
// substitutes' "？" and digits differ in size).
void make_regular(QWidget* w)
{
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
}

QSize size_of(const char* s)
{
    const QStringList wh = QString::fromLatin1(s).split(u'x');
    return {wh[0].toInt(), wh[1].toInt()};
}

const char* const displays[] = {"800x600", "1024x768", "1920x1080"};

}

class tst_drawn_text : public QObject {
    Q_OBJECT
private slots:
    void bold_is_heavier_data();
    void bold_is_heavier();
    void practice_kanji_stays_on_the_pad_data();
    void practice_kanji_stays_on_the_pad();
    void italic_leans_data();
    void italic_leans();
    void best_score_clear_of_its_unit_data();
    void best_score_clear_of_its_unit();
};

void tst_drawn_text::bold_is_heavier_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");     // empty: as the screen shows it
    QTest::addColumn<bool>("drill_font");  // bold by the settings, not by the design
    QTest::addColumn<QSize>("display");
    struct row { const char* form; const char* control; const char16_t* text; bool drill_font; };
    static const row rows[] = {
        {"cover", "lbl1", u"", false},
        {"cover", "cmdok", u"", false},
        {"cover", "opyomi", u"", false},
        {"reading", "lblmondai", u"", true},
        {"reading", "lblhinto", u"", false},
        {"reading", "lblten(9)", u"", false},
        {"reading", "cmdtasikame", u"", false},
        {"writing", "lblmondai", u"", true},
        {"writing", "lblkai", u"", false},
        {"writing", "lblten", u"30点", false},
        {"score", "Label2", u"", false},
    };
    for (const char* d : displays)
        for (const row& r : rows)
            QTest::addRow("%s %s %s", d, r.form, r.control)
                << QString::fromLatin1(r.form) << QString::fromLatin1(r.control) << QString::fromUtf16(r.text)
                << r.drill_font << size_of(d);
}

void tst_drawn_text::bold_is_heavier()
{
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, drill_font);
    QFETCH(QSize, display);

    opened bold(form, display, drill_font);
    opened regular(form, display, false);
    QWidget* b = bold.control(control);
    QWidget* r = regular.control(control);
    if (!text.isEmpty()) {
        set_text(b, text);
        set_text(r, text);
    }
    QVERIFY(b->font().bold());
    if (!drill_font) make_regular(r);
    QVERIFY(!r->font().bold());
    QCOMPARE(text_of(b), text_of(r));
    QCOMPARE(b->font().pointSizeF(), r->font().pointSizeF());

    const ink heavy = ink_of(bold.form.get(), b);
    const ink light = ink_of(regular.form.get(), r);
    QVERIFY2(light.pixels > 50, qPrintable(QString::number(light.pixels)));
    const double ratio = double(heavy.pixels) / light.pixels;
    QVERIFY2(ratio >= 1.25, qPrintable(QStringLiteral("bold %1 / regular %2 = %3 at %4 pt")
                                          .arg(heavy.pixels).arg(light.pixels).arg(ratio, 0, 'f', 2)
                                          .arg(b->font().pointSizeF())));
    // on the same line: the bold face's taller ascent does not push it down
    const double em = b->font().pointSizeF() * 96 / 72;
    QVERIFY2(qAbs(heavy.box.top() - light.box.top()) <= std::max(2.0, 0.06 * em),
             qPrintable(QStringLiteral("ink from y %1, regular from %2").arg(heavy.box.top()).arg(light.box.top())));
}

void tst_drawn_text::practice_kanji_stays_on_the_pad_data()
{
    QTest::addColumn<QSize>("display");
    for (const char* d : displays) QTest::addRow("%s", d) << size_of(d);
}

void tst_drawn_text::practice_kanji_stays_on_the_pad()
{
    // a one-character answer is printed largest: 280 design points on a pad 380 units high
    QFETCH(QSize, display);
    QRect boxes[2];
    for (bool bold : {false, true}) {
        opened s("writing", display, bold);
        auto* pad = s.control("pickotae");
        auto* practice = qobject_cast<QAbstractButton*>(s.control("cmdrensyu"));
        practice->click();
        const QImage shot = pad->grab().toImage();
        const QColor ground(0, 128, 0);
        QRect& box = boxes[bold];
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (QColor(shot.pixel(x, y)) != ground) box |= QRect(x, y, 1, 1);
        QVERIFY(!box.isEmpty());
        QVERIFY2(box.bottom() < shot.height() - 2,
                 qPrintable(QStringLiteral("kanji down to y %1 of %2").arg(box.bottom()).arg(shot.height())));
    }
    QVERIFY(qAbs(boxes[0].top() - boxes[1].top()) <= std::max(2, boxes[0].height() / 16));
}

void tst_drawn_text::italic_leans_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("display");
    for (const char* d : displays)
        for (const char* f : {"reading", "writing"}) QTest::addRow("%s %s", d, f) << QString::fromLatin1(f) << size_of(d);
}

void tst_drawn_text::italic_leans()
{
    QFETCH(QString, form);
    QFETCH(QSize, display);
    for (bool bold : {false, true}) {
        opened upright(form, display, bold, false);
        opened italic(form, display, bold, true);
        const ink u = ink_of(upright.form.get(), upright.control("lblmondai"));
        const ink i = ink_of(italic.form.get(), italic.control("lblmondai"));
        QVERIFY(u.pixels > 50);
        // the slant moves the top of the line about a fifth of its height right
        QVERIFY2(i.lean - u.lean > 0.04 * u.box.height(),
                 qPrintable(QStringLiteral("bold %1: lean %2 against %3, height %4")
                                .arg(bold).arg(i.lean).arg(u.lean).arg(u.box.height())));
    }
}

void tst_drawn_text::best_score_clear_of_its_unit_data()
{
    QTest::addColumn<QSize>("display");
    for (const char* d : displays) QTest::addRow("%s", d) << size_of(d);
    QTest::addRow("1024x575") << QSize(1024, 575);
}

void tst_drawn_text::best_score_clear_of_its_unit()
{
    QFETCH(QSize, display);
    opened s("score", display, false, false, 10);
    QWidget* digits = s.control("Label2");
    QWidget* unit = s.control("Label3");
    QCOMPARE(text_of(digits), QStringLiteral("100"));
    const ink d = ink_of(s.form.get(), digits);
    const ink u = ink_of(s.form.get(), unit);
    QVERIFY(d.pixels > 0 && u.pixels > 0);
    // not touching: a pixel of ground at least between them
    QVERIFY2(!d.box.adjusted(-1, -1, 1, 1).intersects(u.box),
             qPrintable(QStringLiteral("100 ends at x %1, てん starts at x %2").arg(d.box.right()).arg(u.box.left())));
    // and not cut at its label's edges to get there
    const QRect label(digits->pos(), digits->size());
    QVERIFY(d.box.left() > label.left() && d.box.right() < label.right());

    // Three glyphs side by side; a zero has ground at its centre (a slashed or
    // dotted zero has ink there).
    QList<QPair<int, int>> glyphs;  // columns of ink, in the mask
    int start = -1;
    for (int x = 0; x <= d.mask.width(); ++x) {
        bool any = false;
        for (int y = 0; x < d.mask.width() && y < d.mask.height() && !any; ++y) any = d.mask.pixelColor(x, y).value() > 0;
        if (any && start < 0) start = x;
        if (!any && start >= 0) {
            glyphs.append({start, x - 1});
            start = -1;
        }
    }
    QCOMPARE(glyphs.size(), 3);
    const int middle = (d.box.top() + d.box.bottom()) / 2 - d.area.top();
    for (int g : {1, 2}) {
        const int x = (glyphs[g].first + glyphs[g].second) / 2;
        QVERIFY2(d.mask.pixelColor(x, middle).value() == 0, "ink at the centre of a zero");
    }
}

FUDEMARU_TEST_MAIN(tst_drawn_text)
#include "tst_drawn_text.moc"
