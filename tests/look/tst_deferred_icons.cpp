// The menu bar's overflow arrow, handed out by the style as a promise: no image
// plugin is loaded for it until it is drawn, and drawn it is the style's own arrow.
#include "platform/deferred_icons.h"
#include "support/test_main.h"

#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>

namespace {

// Image-format plugins mapped into this process.
int image_plugins_loaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    return int(maps.readAll().count("/imageformats/"));
}

}

class tst_deferred_icons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void menu_bar_loads_no_image_plugin();
    void drawn_arrow_is_the_styles_own_data();
    void drawn_arrow_is_the_styles_own();

private:
    QString base_name;  // the style Qt chose, which the promises come from
};

void tst_deferred_icons::initTestCase()
{
    base_name = QApplication::style()->name();
    install_deferred_icons();
    QVERIFY(QApplication::style()->inherits("QProxyStyle"));
}

// Runs first: nothing in this process has asked for an image plugin yet.
void tst_deferred_icons::menu_bar_loads_no_image_plugin()
{
    QCOMPARE(image_plugins_loaded(), 0);
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("えらぶ(&F)"));
    w.resize(400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(image_plugins_loaded(), 0);
    // the style's own icon reads its file through them: the check above can fail
    const QIcon real = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    real.pixmap(16, 16);
    QStyle* base = QStyleFactory::create(base_name);
    base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16);
    delete base;
    QVERIFY(image_plugins_loaded() > 0);
}

void tst_deferred_icons::drawn_arrow_is_the_styles_own_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("side");
    QTest::addRow("horizontal 16") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 16;
    QTest::addRow("horizontal 32") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 32;
    QTest::addRow("vertical 16") << int(QStyle::SP_ToolBarVerticalExtensionButton) << 16;
}

void tst_deferred_icons::drawn_arrow_is_the_styles_own()
{
    QFETCH(int, which);
    QFETCH(int, side);
    const auto sp = QStyle::StandardPixmap(which);
    QStyle* base = QStyleFactory::create(base_name);
    const QImage expected = base->standardIcon(sp).pixmap(side, side).toImage();
    delete base;
    const QIcon promised = QApplication::style()->standardIcon(sp);
    QVERIFY(!promised.isNull());
    QCOMPARE(promised.actualSize(QSize(side, side)), expected.size());
    const QImage drawn = promised.pixmap(side, side).toImage();
    QVERIFY(!expected.isNull());
    QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    // and not an empty picture
    bool inked = false;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) inked |= qAlpha(drawn.pixel(x, y)) > 0;
    QVERIFY(inked);
}

FUDEMARU_TEST_MAIN(tst_deferred_icons)
#include "tst_deferred_icons.moc"
