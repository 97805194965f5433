/*
 * Checks how settings travel through two stores, the one-line yomisettei.dat in the program folder
 * and the QSettings file named morinoapri, and how scaled() rounds design sizes to pixels. A
 * function ending in _data fills a table, and the function of the same name without it runs once
 * per row, fetching the columns by name. The file tests work on bytes in the folder of a
 * test_program. The store test uses a QSettings file, which it empties for each row before it
 * reads.
 */
#include "core/scaling.h"
#include "core/settings.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QSettings>

class tst_settings : public QObject {
    Q_OBJECT
private slots:
    void settings_file_reads_data();
    void settings_file_reads();
    void settings_file_writes_one_line();
    void store_values_data();
    void store_values();
    void rounding_data();
    void rounding();
};

void tst_settings::settings_file_reads_data()
{
    QTest::addColumn<QByteArray>("bytes");  // null: no file
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    const QString mincho = QStringLiteral("ＭＳ 明朝");
    QTest::addRow("app_path") << sjis("\"app_path\",\"ＭＳ ゴシック\",#TRUE#,#FALSE#\r\n") << "app_path"
                              << QStringLiteral("ＭＳ ゴシック") << true << false;
    QTest::addRow("a path") << sjis("\"/home/sensei/もんだい\",\"IPAMincho\",#FALSE#,#TRUE#\r\n")
                            << QStringLiteral("/home/sensei/もんだい") << "IPAMincho" << false << true;
    // The capital has to survive: the value comes back as App_path and is not folded to the marker
    // app_path.
    QTest::addRow("App_path is a path") << sjis("\"App_path\",\"x\",#FALSE#,#FALSE#\r\n") << "App_path" << "x"
                                        << false << false;
    // QByteArray() is null, so the test writes no file at all. QByteArray("") in the next row is
    // empty but not null, so a file of zero bytes is written.
    QTest::addRow("missing file") << QByteArray() << "app_path" << mincho << false << false;
    QTest::addRow("empty file") << QByteArray("") << "app_path" << mincho << false << false;
    // Two of four fields are present, yet neither /tmp nor x is kept: a short line gives the
    // defaults as a whole, not a mix.
    QTest::addRow("two fields only") << sjis("\"/tmp\",\"x\"\r\n") << "app_path" << mincho << false << false;
}

void tst_settings::settings_file_reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, folder);
    QFETCH(QString, font);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    test_program t;
    if (!bytes.isNull()) t.write_bytes("yomisettei.dat", bytes);
    // Emptied so that the defaults expected by the last three rows must come from
    // read_settings_file and not from what test_program had set.
    t.st.hozon_basyo.clear();
    t.st.font_name.clear();
    read_settings_file(t.st, t.folder());
    QCOMPARE(t.st.hozon_basyo, folder);
    QCOMPARE(t.st.font_name, font);
    QCOMPARE(t.st.font_bold, bold);
    QCOMPARE(t.st.font_italic, italic);
}

void tst_settings::settings_file_writes_one_line()
{
    test_program t;
    t.st.font_name = QStringLiteral("ＭＳ 明朝");
    t.st.font_bold = true;
    QCOMPARE(write_settings_file(t.st, t.folder(), "app_path"), file_error::none);
    // The bytes are written out by hand, so the encoding of the font name is checked without the
    // sjis() helper that the reading rows use.
    QCOMPARE(t.read_bytes("yomisettei.dat"), QByteArray("\"app_path\",\"\x82\x6C\x82\x72 \x96\xBE\x92\xA9\",#TRUE#,#FALSE#\r\n"));
}

void tst_settings::store_values_data()
{
    QTest::addColumn<QVariant>("stored");  // invalid: key absent
    QTest::addColumn<bool>("expected");
    QTest::addRow("absent") << QVariant() << false;
    QTest::addRow("True") << QVariant("True") << true;
    QTest::addRow("False") << QVariant("False") << false;
    QTest::addRow("true in lower case") << QVariant("true") << false;
    QTest::addRow("garbage") << QVariant("-1") << false;
}

void tst_settings::store_values()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, expected);
    {
        // The inner block ends the life of this QSettings, whose destructor writes pending
        // changes, before settei_yomi looks at the store.
        QSettings s("morinoapri", QString());
        s.clear();
        if (stored.isValid()) s.setValue("password/seiseki_siyou", stored);
    }
    mkanji2 st;
    // Starts at the opposite of the expected value: in the absent row it is true and must become
    // false, so a read that left the field alone would fail.
    st.seiseki_siyou = !expected;
    settei_yomi(st);
    QCOMPARE(st.seiseki_siyou, expected);

    // what the program writes reads back, in the file the store names
    st.seiseki_siyou = true;
    settei_hozon(st);
    QSettings s("morinoapri", QString());
    QVERIFY(s.fileName().endsWith("/config/morinoapri.conf"));
    QCOMPARE(s.value("password/seiseki_siyou").toString(), QStringLiteral("True"));
}

void tst_settings::rounding_data()
{
    QTest::addColumn<float>("design");
    QTest::addColumn<float>("bairitu");
    QTest::addColumn<int>("expected");
    QTest::addRow("half down to even") << 2.5f << 1.0f << 2;
    QTest::addRow("half up to even") << 3.5f << 1.0f << 4;
    QTest::addRow("cover start button left") << 250.0f << 1.28f << 320;
    QTest::addRow("cover start button top") << 450.0f << 1.28f << 576;
    QTest::addRow("design size at 800") << 130.0f << 1.0f << 130;
    // 62.5 lies halfway between 62 and 63 and goes to the even one; rounding halves away from zero
    // would give 63.
    QTest::addRow("125 times 0.5 is 62.5") << 125.0f << 0.5f << 62;
    QTest::addRow("negative half") << -2.5f << 1.0f << -2;
}

void tst_settings::rounding()
{
    QFETCH(float, design);
    QFETCH(float, bairitu);
    QFETCH(int, expected);
    QCOMPARE(int(scaled(design, bairitu)), expected);
}

FUDEMARU_TEST_MAIN(tst_settings)
#include "tst_settings.moc"
