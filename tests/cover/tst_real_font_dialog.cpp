// The cover's font menu on the real font dialog: it opens on the face the drills
// really draw, and OK without a change writes the setting back as it was.
#include "cover/frmhyosi.h"
#include "platform/fonts.h"
#include "platform/qt_platform.h"
#include "support/fakes.h"
#include "support/modal.h"
#include "support/test_main.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

QString truth(bool b) { return b ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#"); }

}

class tst_real_font_dialog : public QObject {
    Q_OBJECT
private slots:
    void font_menu_data();
    void font_menu();
};

void tst_real_font_dialog::font_menu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("opens_on");  // the face the dialog shows
    QTest::addColumn<bool>("opens_bold");
    QTest::addColumn<bool>("opens_italic");
    QTest::addColumn<QString>("pick");      // empty: OK untouched; "cancel"; "slant": the 斜体 box; "heavy": the 太字 box; or a face
    QTest::addColumn<bool>("pick_bold");
    QTest::addColumn<QString>("kept_name");
    QTest::addColumn<bool>("kept_bold");
    QTest::addColumn<bool>("kept_italic");

    const QString mincho = QStringLiteral("ＭＳ 明朝");
    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    const QString pgothic = QStringLiteral("ＭＳ Ｐゴシック");
    QTest::addRow("mincho, OK") << mincho << false << false << "IPAMincho" << false << false << "" << false << mincho << false << false;
    QTest::addRow("mincho bold, OK") << mincho << true << false << "Noto Serif CJK JP" << true << false << "" << false << mincho << true << false;
    // no Japanese face here has an italic style: the dialog shows the upright
    // one, and OK without a change keeps the slant all the same
    QTest::addRow("mincho italic, OK") << mincho << false << true << "IPAMincho" << false << false << "" << false << mincho << false << true;
    QTest::addRow("gothic bold italic, OK") << gothic << true << true << "Noto Sans Mono CJK JP" << true << false << "" << false << gothic << true << true;
    QTest::addRow("p-gothic, OK") << pgothic << false << false << "IPAPGothic" << false << false << "" << false << pgothic << false << false;
    QTest::addRow("a face not on this machine, OK")
        << "Arial" << false << false << QFontInfo(QFont("Arial")).family() << false << false << "" << false << "Arial" << false << false;
    QTest::addRow("mincho bold, cancel") << mincho << true << false << "Noto Serif CJK JP" << true << false << "cancel" << false << mincho << true << false;
    QTest::addRow("a face with an italic, OK") << "DejaVu Sans" << false << true << "DejaVu Sans" << false << true << "" << false << "DejaVu Sans" << false << true;
    QTest::addRow("slant ticked") << mincho << true << false << "Noto Serif CJK JP" << true << false << "slant" << false << mincho << true << true;
    QTest::addRow("slant cleared") << gothic << false << true << "IPAGothic" << false << false << "slant" << false << gothic << false << false;
    QTest::addRow("another face") << mincho << false << false << "IPAMincho" << false << false << "IPAGothic" << false << "IPAGothic" << false << false;
    // the face that draws the design name in bold keeps the design name
    QTest::addRow("the design name's bold face") << mincho << false << false << "IPAMincho" << false << false << "Noto Serif CJK JP" << true << mincho << true << false;
    QTest::addRow("bold taken off") << gothic << true << false << "Noto Sans Mono CJK JP" << true << false << "IPAGothic" << false << gothic << false << false;
    // 太字 for every face: the default face has no Bold style of its own
    QTest::addRow("bold ticked on the default face") << mincho << false << false << "IPAMincho" << false << false << "heavy" << false << mincho << true << false;
    QTest::addRow("bold ticked, slanted gothic") << pgothic << false << true << "IPAPGothic" << false << false << "heavy" << false << pgothic << true << true;
    QTest::addRow("bold cleared") << mincho << true << false << "Noto Serif CJK JP" << true << false << "heavy" << false << mincho << false << false;
    QTest::addRow("bold ticked on a face named by the dialog") << "IPAGothic" << false << false << "IPAGothic" << false << false << "heavy" << false << "IPAGothic" << true << false;
    QTest::addRow("bold ticked on a face with a Bold") << "DejaVu Serif" << false << false << "DejaVu Serif" << false << false << "heavy" << false << "DejaVu Serif" << true << false;
    QTest::addRow("bold ticked on a face with no bold anywhere") << "DejaVu Math TeX Gyre" << false << false << "DejaVu Math TeX Gyre" << false << false << "heavy" << false << "DejaVu Math TeX Gyre" << true << false;
    // a face with no Bold gives way to one that has it, as the drills draw it
    QTest::addRow("bold kept on a face with no bold anywhere") << "DejaVu Math TeX Gyre" << true << false << "Noto Sans CJK JP" << true << false << "" << false << "DejaVu Math TeX Gyre" << true << false;
}

void tst_real_font_dialog::font_menu()
{
    QFETCH(QString, name);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, opens_on);
    QFETCH(bool, opens_bold);
    QFETCH(bool, opens_italic);
    QFETCH(QString, pick);
    QFETCH(bool, pick_bold);

    test_program t;
    qt_dialogs dlg;
    program app{t.st, t.folder(), platform{t.ask, dlg, t.snd, t.screen, t.rnd, t.clock}, t.nav};
    t.st.font_name = name;
    t.st.font_bold = bold;
    t.st.font_italic = italic;
    frmhyosi f(app);
    f.Form_Load();
    f.show();

    bool missed = false;
    QString shown_family;
    bool shown_bold = false, shown_italic = false, shown_slant = false, shown_heavy = false;
    QString heavy_family;  // the face shown once 太字 is ticked
    bool heavy_bold = false;
    when_shown<QFontDialog>([&](QFontDialog* d) {
        shown_family = d->currentFont().family();
        shown_bold = d->currentFont().bold();
        shown_italic = d->currentFont().italic();
        auto* slant = d->findChild<QCheckBox*>("slant");
        QVERIFY(slant && slant->isVisibleTo(d));
        shown_slant = slant->isChecked();
        auto* heavy = d->findChild<QCheckBox*>("heavy");
        QVERIFY(heavy && heavy->isVisibleTo(d));
        // beside 斜体, in the same box
        QCOMPARE(heavy->parentWidget(), slant->parentWidget());
        QVERIFY(std::abs(heavy->geometry().center().x() - slant->geometry().center().x()) < 200 &&
                std::abs(heavy->geometry().center().y() - slant->geometry().center().y()) < 60);
        shown_heavy = heavy->isChecked();
        if (pick == u"heavy") {
            heavy->click();
            heavy_family = d->currentFont().family();
            heavy_bold = d->currentFont().bold();
            d->accept();
            return;
        }
        if (pick == u"slant") {
            slant->click();
            d->accept();
            return;
        }
        if (pick == u"cancel") {
            d->reject();
            return;
        }
        if (!pick.isEmpty()) {
            QFont chosen(pick);
            chosen.setBold(pick_bold);
            // as a click in the style list names it
            chosen.setStyleName(pick_bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
            d->setCurrentFont(chosen);
            QCOMPARE(d->currentFont().family(), pick);
        }
        d->accept();
    }, missed);
    f.findChild<QAction*>("mnufont")->trigger();
    QVERIFY(!missed);

    QCOMPARE(shown_family, opens_on);
    QCOMPARE(shown_bold, opens_bold);
    QCOMPARE(shown_italic, opens_italic);
    // the slant of a face without an italic style is in the box of its own
    QCOMPARE(shown_slant, italic && !opens_italic);
    // 太字 shows the setting's bold whatever the style list can show
    QCOMPARE(shown_heavy, bold);
    // what the drills draw for the setting is the face the dialog showed
    QCOMPARE(drawn_family(name, bold, italic), opens_on);

    QTEST(t.st.font_name, "kept_name");
    QTEST(t.st.font_bold, "kept_bold");
    QTEST(t.st.font_italic, "kept_italic");
    QFETCH(QString, kept_name);
    QFETCH(bool, kept_bold);
    QFETCH(bool, kept_italic);
    QCOMPARE(t.read_bytes("yomisettei.dat"),
             sjis(QStringLiteral("\"app_path\",\"%1\",%2,%3\r\n").arg(kept_name, truth(kept_bold), truth(kept_italic))));
    // and what was picked is what the drills will draw
    if (!pick.isEmpty() && pick != u"cancel" && pick != u"slant" && pick != u"heavy")
        QCOMPARE(drawn_family(kept_name, kept_bold, kept_italic), pick);
    if (pick == u"heavy") {
        // the dialog shows the bold the drills draw, where a face here has one
        QCOMPARE(heavy_family, drawn_family(kept_name, kept_bold, kept_italic));
        if (kept_bold && heavy_family != kept_name) QVERIFY(heavy_bold);
    }
    if (kept_bold) {
        // a drill's kanji at its size is drawn heavier than the regular face
        // at a drill's size (Qt's own emboldening of a Regular face stops at 64 px)
        QFont probe(kept_name);
        probe.setBold(true);
        const QString family = QFontInfo(with_real_bold(probe)).family();
        const QString glyph = QStringLiteral("学");
        const int px = 90;
        auto ink = [&](bool b) {
            QFont f(kept_name);
            f.setBold(b);
            f.setItalic(kept_italic);
            f.setPixelSize(px);
            QImage img(200, 200, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setFont(with_real_bold(f));
            p.setPen(Qt::black);
            p.drawText(img.rect(), Qt::AlignCenter, glyph);
            p.end();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
            return n;
        };
        const int heavy = ink(true), plain = ink(false);
        QVERIFY2(heavy > plain * 1.15, qPrintable(QStringLiteral("%1 against %2 dark pixels of %3 in %4").arg(heavy).arg(plain).arg(glyph, family)));
    }
}

FUDEMARU_TEST_MAIN(tst_real_font_dialog)
#include "tst_real_font_dialog.moc"
