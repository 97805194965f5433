#include "core/cp932.h"
#include "core/record_file.h"
#include "support/fakes.h"
#include "support/test_main.h"

class tst_record_file : public QObject {
    Q_OBJECT
private slots:
    void code_page_bytes_data();
    void code_page_bytes();
    void unrepresentable_becomes_visible_mark();
    void invalid_bytes_are_reported();
    void record_and_plain_lines_data();
    void record_and_plain_lines();
    void field_reads_data();
    void field_reads();
    void failures();
    void replace_is_whole_or_nothing();
};

void tst_record_file::code_page_bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("wave dash FF5E") << QStringLiteral(u"～") << QByteArray("\x81\x60");
    QTest::addRow("wave dash 301C from an input method") << QStringLiteral(u"〜") << QByteArray("\x81\x60");
    QTest::addRow("fullwidth backslash") << QStringLiteral(u"＼") << QByteArray("\x81\x5F");
    QTest::addRow("fullwidth minus") << QStringLiteral(u"－") << QByteArray("\x81\x7C");
    QTest::addRow("minus sign 2212") << QStringLiteral(u"−") << QByteArray("\x81\x7C");
    QTest::addRow("circled one") << QStringLiteral(u"①") << QByteArray("\x87\x40");
    QTest::addRow("parenthesised kabu") << QStringLiteral(u"㈱") << QByteArray("\x87\x8A");
    QTest::addRow("taka with ladder") << QStringLiteral(u"髙") << QByteArray("\xFB\xFC");
    QTest::addRow("backslash stays ascii") << QStringLiteral(u"\\") << QByteArray("\x5C");
    QTest::addRow("kana and kanji") << QStringLiteral(u"かわ川") << QByteArray("\x82\xA9\x82\xED\x90\xEC");
}

void tst_record_file::code_page_bytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp932::encode(text), bytes);
}

void tst_record_file::unrepresentable_becomes_visible_mark()
{
    bool lossless = true;
    QCOMPARE(cp932::encode(QString::fromUtf8("あ😀い"), &lossless), QByteArray("\x82\xA0\x81\x48\x82\xA2"));
    QVERIFY(!lossless);
    QVERIFY(!cp932::representable(QString::fromUtf8("😀")));
    QVERIFY(cp932::representable(QString::fromUtf8("たろう")));

    test_program t;
    record_writer w;
    w.record({QString::fromUtf8("😀"), int16_t(3)});
    QCOMPARE(w.commit(t.path("x.dat")), file_error::none);
    record_reader r;
    QCOMPARE(r.open(t.path("x.dat")), file_error::none);
    QString s;
    int16_t n = 0;
    QCOMPARE(r.read(s), file_error::none);
    QCOMPARE(r.read(n), file_error::none);
    QCOMPARE(s, QStringLiteral(u"？"));
    QCOMPARE(n, int16_t(3));
}

void tst_record_file::invalid_bytes_are_reported()
{
    bool ok = true;
    const QString s = cp932::decode(QByteArray("\x82\xA0\xFF\x41"), &ok);
    QVERIFY(!ok);
    QCOMPARE(s, QStringLiteral(u"あ\uFFFDA"));
    test_program t;
    t.write_bytes("bad.dat", QByteArray("\"\x82\xA0\xFF\"\r\n"));
    record_reader r;
    QCOMPARE(r.open(t.path("bad.dat")), file_error::bad_encoding);
}

void tst_record_file::record_and_plain_lines_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QVariantList>("items");
    QTest::addColumn<QByteArray>("bytes");
    const auto i16 = [](int v) { return QVariant::fromValue<int16_t>(int16_t(v)); };
    QTest::addRow("record of all types")
        << false << QVariantList{QStringLiteral(u"かわ"), i16(9), i16(-3), true, false}
        << QByteArray("\"\x82\xA9\x82\xED\",9,-3,#TRUE#,#FALSE#\r\n");
    QTest::addRow("record keeps a quote inside unescaped")
        << false << QVariantList{QStringLiteral("a\"b")} << QByteArray("\"a\"b\"\r\n");
    QTest::addRow("plain zero") << true << QVariantList{i16(0)} << QByteArray(" 0 \r\n");
    QTest::addRow("plain negative") << true << QVariantList{i16(-12)} << QByteArray("-12 \r\n");
    QTest::addRow("plain text") << true << QVariantList{QStringLiteral(u"a,b")} << QByteArray("a,b\r\n");
}

void tst_record_file::record_and_plain_lines()
{
    QFETCH(bool, plain);
    QFETCH(QVariantList, items);
    QFETCH(QByteArray, bytes);
    std::vector<record_item> list;
    for (const QVariant& v : items) {
        if (v.typeId() == QMetaType::QString) list.emplace_back(v.toString());
        else if (v.typeId() == QMetaType::Bool) list.emplace_back(v.toBool());
        else list.emplace_back(v.value<int16_t>());
    }
    record_writer w;
    if (plain) w.print(list.front());
    else w.record(list);
    QCOMPARE(w.bytes(), bytes);
}

void tst_record_file::field_reads_data()
{
    // file bytes, then what a sequence of reads gives: t=text, i=integer, b=truth
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("types");
    QTest::addColumn<QStringList>("values");
    QTest::addRow("record line round trip") << QByteArray("\"abc\",9,#TRUE#,#FALSE#\r\n") << "tibb"
                                            << QStringList{"abc", "9", "true", "false"};
    QTest::addRow("quote ends the field, rest dropped") << QByteArray("\"a\"b\",7\r\n") << "ti"
                                                        << QStringList{"a", "7"};
    QTest::addRow("plain text with comma splits") << QByteArray("a,b\r\n") << "tt" << QStringList{"a", "b"};
    QTest::addRow("plain integer") << QByteArray(" 3 \r\n") << "i" << QStringList{"3"};
    QTest::addRow("plain zero") << QByteArray(" 0 \r\n") << "i" << QStringList{"0"};
    QTest::addRow("fields across lines") << QByteArray("1\r\n\"x\",2\r\n") << "iti" << QStringList{"1", "x", "2"};
    QTest::addRow("no final line end") << QByteArray("\"a\",5") << "ti" << QStringList{"a", "5"};
    QTest::addRow("not a number is 0") << QByteArray("abc,4\r\n") << "ii" << QStringList{"0", "4"};
    QTest::addRow("leading blanks skipped") << QByteArray("   \"x\",  -7\r\n") << "ti" << QStringList{"x", "-7"};
    QTest::addRow("lf only line ends") << QByteArray("1\n\"y\"\n") << "it" << QStringList{"1", "y"};
    QTest::addRow("limits") << QByteArray("32767,-32768\r\n") << "ii" << QStringList{"32767", "-32768"};
}

void tst_record_file::field_reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, types);
    QFETCH(QStringList, values);
    record_reader r;
    r.open_bytes(bytes);
    for (qsizetype k = 0; k < types.size(); ++k) {
        QString got;
        if (types[k] == u't') {
            QCOMPARE(r.read(got), file_error::none);
        } else if (types[k] == u'i') {
            int16_t v = 99;
            QCOMPARE(r.read(v), file_error::none);
            got = QString::number(v);
        } else {
            bool v = false;
            QCOMPARE(r.read(v), file_error::none);
            got = v ? "true" : "false";
        }
        QCOMPARE(got, values[k]);
    }
}

void tst_record_file::failures()
{
    test_program t;
    record_reader r;
    QCOMPARE(r.open(t.path("missing.dat")), file_error::not_found);

    int16_t v = 0;
    r.open_bytes("32768\r\n");
    QCOMPARE(r.read(v), file_error::overflow);
    r.open_bytes("-32769\r\n");
    QCOMPARE(r.read(v), file_error::overflow);
    r.open_bytes("99999999999999999999\r\n");
    QCOMPARE(r.read(v), file_error::overflow);

    r.open_bytes("5\r\n");
    QCOMPARE(r.read(v), file_error::none);
    QCOMPARE(r.read(v), file_error::past_end);
    QString s;
    r.open_bytes("   ");
    QCOMPARE(r.read(s), file_error::past_end);
}

void tst_record_file::replace_is_whole_or_nothing()
{
    test_program t;
    record_writer first;
    first.record({QString("old")});
    QCOMPARE(first.commit(t.path("f.dat")), file_error::none);
    // a folder that does not exist: the write fails and reports it
    record_writer w;
    w.record({QString("new")});
    QCOMPARE(w.commit(t.path("no/such/folder/f.dat")), file_error::write_failed);
    QCOMPARE(t.read_bytes("f.dat"), QByteArray("\"old\"\r\n"));
    QCOMPARE(w.commit(t.path("f.dat")), file_error::none);
    QCOMPARE(t.read_bytes("f.dat"), QByteArray("\"new\"\r\n"));
    // no temporary file is left behind
    QCOMPARE(QDir(t.folder()).entryList(QDir::Files), QStringList{"f.dat"});
}

FUDEMARU_TEST_MAIN(tst_record_file)
#include "tst_record_file.moc"
