#include "core/problem_set.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QDirIterator>

namespace {

QByteArray set_bytes(int count, int lines)
{
    QString s = QString::number(count) + "\r\n";
    for (int i = 0; i < lines; ++i)
        s += QStringLiteral("\"かわであそぶ%1\",\"川\",1,2\r\n").arg(i);
    return sjis(s);
}

}

class tst_problem_set : public QObject {
    Q_OBJECT
private slots:
    void editor_file_round_trips();
    void drill_load_fills_the_right_slots_data();
    void drill_load_fills_the_right_slots();
    void short_count_keeps_later_slots();
    void failures_data();
    void failures();
    void negative_count_loads_nothing();
    void bundled_sets_are_sound();
};

void tst_problem_set::editor_file_round_trips()
{
    test_program t;
    t.st.mondai_su = 9;
    for (int i = 0; i < 10; ++i) {
        t.st.mondai[i] = QStringLiteral("かわであそぶ") + QString::number(i);
        t.st.kotae[i] = QStringLiteral("川");
        t.st.iti[i] = 1;
        t.st.mojisu[i] = 2;
    }
    QCOMPARE(save_from_editor(t.st, t.path("a.ka4")), file_error::none);
    const QByteArray first = t.read_bytes("a.ka4");
    QVERIFY(first.startsWith("9\r\n\"\x82\xA9\x82\xED\x82\xC5\x82\xA0\x82\xBB\x82\xD4" "0\",\"\x90\xEC\",1,2\r\n"));
    QCOMPARE(first.count("\r\n"), 11);
    QVERIFY(first.endsWith("9\",\"\x90\xEC\",1,2\r\n"));

    test_program u;
    QCOMPARE(load_for_editor(u.st, t.path("a.ka4")), file_error::none);
    QCOMPARE(u.st.mondai, t.st.mondai);
    QCOMPARE(u.st.kotae, t.st.kotae);
    QCOMPARE(u.st.iti, t.st.iti);
    QCOMPARE(u.st.mojisu, t.st.mojisu);
    QCOMPARE(save_from_editor(u.st, u.path("b.ka4")), file_error::none);
    QCOMPARE(u.read_bytes("b.ka4"), first);
}

void tst_problem_set::drill_load_fills_the_right_slots_data()
{
    QTest::addColumn<bool>("kakimode");
    QTest::addColumn<QString>("naiyou");
    QTest::addRow("reading") << false << QStringLiteral("よむ,a");
    QTest::addRow("writing") << true << QStringLiteral("かく,a");
}

void tst_problem_set::drill_load_fills_the_right_slots()
{
    QFETCH(bool, kakimode);
    QFETCH(QString, naiyou);
    test_program t;
    t.write_bytes("a.ka4", set_bytes(9, 10));
    t.st.kakimode = kakimode;
    t.st.kanji.fill(QStringLiteral("前"));
    t.st.kotae.fill(QString());
    QCOMPARE(load_for_drill(t.st, t.folder(), "a.ka4"), file_error::none);
    QCOMPARE(t.st.naiyou, naiyou);
    QCOMPARE(t.st.mondai_su, int16_t(9));
    QCOMPARE(t.st.mondai[9], QStringLiteral("かわであそぶ9"));
    QCOMPARE(t.st.kotae[3], kakimode ? QStringLiteral("川") : QString());
    QCOMPARE(t.st.kanji[3], kakimode ? QStringLiteral("前") : QStringLiteral("川"));
    QCOMPARE(t.st.iti[9], int16_t(1));
    QCOMPARE(t.st.mojisu[9], int16_t(2));
}

void tst_problem_set::short_count_keeps_later_slots()
{
    test_program t;
    t.write_bytes("s.ka4", set_bytes(4, 5));
    t.st.iti.fill(7);
    t.st.mondai[7] = QStringLiteral("まえ");
    QCOMPARE(load_for_drill(t.st, t.folder(), "s.ka4"), file_error::none);
    QCOMPARE(t.st.mondai_su, int16_t(4));
    QCOMPARE(t.st.iti[4], int16_t(1));
    QCOMPARE(t.st.iti[5], int16_t(7));
    QCOMPARE(t.st.mondai[7], QStringLiteral("まえ"));
}

void tst_problem_set::failures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("mondai_su_after");
    QTest::addRow("no file chosen") << QString() << QByteArray() << -1;
    QTest::addRow("file missing") << "gone.ka4" << QByteArray() << -1;
    QTest::addRow("too few lines") << "few.ka4" << set_bytes(9, 4) << 9;
    QTest::addRow("count ten") << "ten.ka4" << set_bytes(10, 11) << 10;
    QTest::addRow("empty file") << "empty.ka4" << QByteArray("") << -1;
    QTest::addRow("count out of range") << "big.ka4" << QByteArray("40000\r\n") << -1;
}

void tst_problem_set::failures()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, mondai_su_after);
    test_program t;
    if (!bytes.isNull() && !file.isEmpty() && file != "gone.ka4") t.write_bytes(file, bytes);
    t.st.naiyou = QStringLiteral("まえ");
    t.st.mondai_su = -1;
    QVERIFY(load_for_drill(t.st, t.folder(), file) != file_error::none);
    QCOMPARE(t.st.naiyou, QStringLiteral("まえ"));
    QCOMPARE(int(t.st.mondai_su), mondai_su_after);
    QVERIFY(load_for_editor(t.st, file.isEmpty() ? QString() : t.path(file)) != file_error::none);
}

void tst_problem_set::negative_count_loads_nothing()
{
    test_program t;
    t.write_bytes("n.ka4", QByteArray("-1\r\n"));
    t.st.mondai[0] = QStringLiteral("まえ");
    QCOMPARE(load_for_drill(t.st, t.folder(), "n.ka4"), file_error::none);
    QCOMPARE(t.st.mondai_su, int16_t(-1));
    QCOMPARE(t.st.mondai[0], QStringLiteral("まえ"));
}

void tst_problem_set::bundled_sets_are_sound()
{
    QDirIterator it(source_path("assets/samples"), {"*.ka4"}, QDir::Files);
    int sets = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        ++sets;
        test_program t;
        QCOMPARE(load_for_editor(t.st, path), file_error::none);
        QCOMPARE(t.st.mondai_su, int16_t(9));
        for (int i = 0; i < 10; ++i) {
            const QString& s = t.st.mondai[i];
            const QString where = QStringLiteral("%1 problem %2").arg(QFileInfo(path).fileName()).arg(i + 1);
            QVERIFY2(s.size() <= 10 && t.st.kotae[i].size() >= 1 && t.st.kotae[i].size() <= 2, qPrintable(where));
            QVERIFY2(t.st.iti[i] >= 1 && t.st.mojisu[i] >= 1 && t.st.iti[i] + t.st.mojisu[i] - 1 <= s.size(),
                     qPrintable(where));
            // the target is kana only: that is what the pupil reads and the kanji replaces
            for (QChar c : s.mid(t.st.iti[i] - 1, t.st.mojisu[i]))
                QVERIFY2(c.unicode() >= 0x3041 && c.unicode() <= 0x30FF, qPrintable(where));
            for (QChar c : t.st.kotae[i])
                QVERIFY2(c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF, qPrintable(where));
        }
    }
    QVERIFY(sets >= 3);
}

FUDEMARU_TEST_MAIN(tst_problem_set)
#include "tst_problem_set.moc"
