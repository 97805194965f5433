/*
 * Checks how a problem set gets from a .ka4 file into the ten slots of an mkanji2 and back, how
 * slots are shifted, cleared and restored, and how the kind of drill is told from naiyou. The
 * count mondai_su is the index of the last problem, so a full set of ten says 9. File tests load a
 * file through load_for_drill or load_for_editor and look at the slots; slot tests start from
 * numbered_slots, where no two slots are alike. Markers set before a call show which fields it
 * left alone.
 */
#include "core/drill_kind.h"
#include "core/problem_set.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QDirIterator>

namespace {

// The count and the number of problem lines are set apart, so that a file can claim more than it
// holds: (9, 10) is a full set, (9, 4) breaks off early.
QByteArray set_bytes(int count, int lines)
{
    QString s = QString::number(count) + "\r\n";
    for (int i = 0; i < lines; ++i)
        s += QStringLiteral("\"かわであそぶ%1\",\"川\",1,2\r\n").arg(i);
    return sjis(s);
}

}

// Qt Test runs a slot once for each row of the slot with the same name plus _data, so the two
// names of a pair must change together.
class tst_problem_set : public QObject {
    Q_OBJECT
private slots:
    void drill_kind_and_its_prefix_data();
    void drill_kind_and_its_prefix();
    void editor_file_round_trips();
    void drill_load_fills_the_right_slots_data();
    void drill_load_fills_the_right_slots();
    void short_count_keeps_later_slots();
    void failures_data();
    void failures();
    void negative_count_loads_nothing();
    void bundled_sets_are_sound();
    void slot_shift_data();
    void slot_shift();
    void slot_clear_and_snapshot();
};

// Save, load into a second program and save again: the second file must equal the first byte for
// byte, so neither direction may drop or reformat a field.
void tst_problem_set::editor_file_round_trips()
{
    test_program t;
    t.st.mondai_su = 9;
    for (int i = 0; i < 10; ++i) {
        t.st.problems[i].mondai = QStringLiteral("かわであそぶ") + QString::number(i);
        t.st.problems[i].kotae = QStringLiteral("川");
        t.st.problems[i].iti = 1;
        t.st.problems[i].mojisu = 2;
    }
    QCOMPARE(save_from_editor(t.st, t.path("a.ka4")), file_error::none);
    const QByteArray first = t.read_bytes("a.ka4");
    // The text is in code page 932. The literal is split before the 0 because a hex escape takes
    // in every hex digit that follows: \xD40 would be one escape, not a byte and a digit.
    QVERIFY(first.startsWith("9\r\n\"\x82\xA9\x82\xED\x82\xC5\x82\xA0\x82\xBB\x82\xD4" "0\",\"\x90\xEC\",1,2\r\n"));
    // One line end for the count and ten for the problems in slots 0 to 9.
    QCOMPARE(first.count("\r\n"), 11);
    QVERIFY(first.endsWith("9\",\"\x90\xEC\",1,2\r\n"));

    test_program u;
    QCOMPARE(load_for_editor(u.st, t.path("a.ka4")), file_error::none);
    QCOMPARE(u.st.problems, t.st.problems);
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

// The file has one answer field. A writing drill takes it into kotae, a reading drill into kanji,
// and the other of the two keeps what was there before.
void tst_problem_set::drill_load_fills_the_right_slots()
{
    QFETCH(bool, kakimode);
    QFETCH(QString, naiyou);
    test_program t;
    t.write_bytes("a.ka4", set_bytes(9, 10));
    t.st.kakimode = kakimode;
    // Markers: 前 is in no file, so finding it afterwards proves that a writing drill did not touch
    // kanji.
    for (problem& p : t.st.problems) {
        p.kanji = QStringLiteral("前");
        p.kotae.clear();
    }
    QCOMPARE(load_for_drill(t.st, t.folder(), "a.ka4"), file_error::none);
    QCOMPARE(t.st.naiyou, naiyou);
    QCOMPARE(t.st.mondai_su, int16_t(9));
    QCOMPARE(t.st.problems[9].mondai, QStringLiteral("かわであそぶ9"));
    QCOMPARE(t.st.problems[3].kotae, kakimode ? QStringLiteral("川") : QString());
    QCOMPARE(t.st.problems[3].kanji, kakimode ? QStringLiteral("前") : QStringLiteral("川"));
    QCOMPARE(t.st.problems[9].iti, int16_t(1));
    QCOMPARE(t.st.problems[9].mojisu, int16_t(2));
}

// Count 4 means five lines, for slots 0 to 4. Slot 5 keeps its marker 7, where the file would have
// put 1, and slot 7 keeps its sentence.
void tst_problem_set::short_count_keeps_later_slots()
{
    test_program t;
    t.write_bytes("s.ka4", set_bytes(4, 5));
    for (problem& p : t.st.problems) p.iti = 7;
    t.st.problems[7].mondai = QStringLiteral("まえ");
    QCOMPARE(load_for_drill(t.st, t.folder(), "s.ka4"), file_error::none);
    QCOMPARE(t.st.mondai_su, int16_t(4));
    QCOMPARE(t.st.problems[4].iti, int16_t(1));
    QCOMPARE(t.st.problems[5].iti, int16_t(7));
    QCOMPARE(t.st.problems[7].mondai, QStringLiteral("まえ"));
}

// mondai_su_after tells how far a failed load got: -1 is the value set before the call, anything
// else is the file's count, which is stored before the problems are found wanting.
void tst_problem_set::failures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("mondai_su_after");
    QTest::addRow("no file chosen") << QString() << QByteArray() << -1;
    QTest::addRow("file missing") << "gone.ka4" << QByteArray() << -1;
    QTest::addRow("too few lines") << "few.ka4" << set_bytes(9, 4) << 9;
    // All eleven lines are there, but a last index of 10 lies past slot 9.
    QTest::addRow("count ten") << "ten.ka4" << set_bytes(10, 11) << 10;
    // Empty but not null, so failures() does write this file; a null array means that no file is
    // made.
    QTest::addRow("empty file") << "empty.ka4" << QByteArray("") << -1;
    // 40000 does not fit the int16_t count, so the old value stays.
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
    // The name of the drill changes only when a load succeeds, unlike the count.
    QCOMPARE(t.st.naiyou, QStringLiteral("まえ"));
    QCOMPARE(int(t.st.mondai_su), mondai_su_after);
    QVERIFY(load_for_editor(t.st, file.isEmpty() ? QString() : t.path(file)) != file_error::none);
}

// With the count as last index, -1 is a set of no problems: the load succeeds, stores -1 and
// leaves the slots as they were.
void tst_problem_set::negative_count_loads_nothing()
{
    test_program t;
    t.write_bytes("n.ka4", QByteArray("-1\r\n"));
    t.st.problems[0].mondai = QStringLiteral("まえ");
    QCOMPARE(load_for_drill(t.st, t.folder(), "n.ka4"), file_error::none);
    QCOMPARE(t.st.mondai_su, int16_t(-1));
    QCOMPARE(t.st.problems[0].mondai, QStringLiteral("まえ"));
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
            const QString& s = t.st.problems[i].mondai;
            const QString where = QStringLiteral("%1 problem %2").arg(QFileInfo(path).fileName()).arg(i + 1);
            QVERIFY2(s.size() <= 10 && t.st.problems[i].kotae.size() >= 1 && t.st.problems[i].kotae.size() <= 2, qPrintable(where));
            // iti counts from 1, so the target's last character is iti + mojisu - 1: position 1
            // and length 2 end at character 2. The loop below takes 1 off for mid(), which counts
            // from 0.
            QVERIFY2(t.st.problems[i].iti >= 1 && t.st.problems[i].mojisu >= 1 && t.st.problems[i].iti + t.st.problems[i].mojisu - 1 <= s.size(),
                     qPrintable(where));
            // the target is kana only: that is what the pupil reads and the kanji replaces
            for (QChar c : s.mid(t.st.problems[i].iti - 1, t.st.problems[i].mojisu))
                QVERIFY2(c.unicode() >= 0x3041 && c.unicode() <= 0x30FF, qPrintable(where));
            for (QChar c : t.st.problems[i].kotae)
                QVERIFY2(c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF, qPrintable(where));
        }
    }
    // Without this a wrong or empty folder would pass, as the loop would check nothing.
    QVERIFY(sets >= 3);
}

namespace {
// slots 0..9 hold problems "p0".."p9" with answers "a0".., positions i+1, lengths i+2
mkanji2 numbered_slots()
{
    mkanji2 st;
    st.mondai_su = 9;
    for (int i = 0; i < 10; ++i) {
        st.problems[i].mondai = QStringLiteral("p%1").arg(i);
        st.problems[i].kotae = QStringLiteral("a%1").arg(i);
        st.problems[i].kanji = QStringLiteral("k%1").arg(i);
        // Position and length differ from slot to slot and from each other, so a shift that
        // forgets or swaps one of them shows.
        st.problems[i].iti = int16_t(i + 1);
        st.problems[i].mojisu = int16_t(i + 2);
    }
    return st;
}

// the slots as one text per slot: "p3/a3/4/5", "" for an empty slot
QStringList slots_of(const mkanji2& st)
{
    QStringList out;
    // A slot counts as empty only when all four fields are; with just the texts cleared, slot 3
    // gives "//4/5". kanji is not part of the text.
    for (int i = 0; i < 10; ++i)
        out << (st.problems[i].mondai.isEmpty() && st.problems[i].kotae.isEmpty() && !st.problems[i].iti && !st.problems[i].mojisu
                    ? QString()
                    : QStringLiteral("%1/%2/%3/%4").arg(st.problems[i].mondai, st.problems[i].kotae).arg(st.problems[i].iti).arg(st.problems[i].mojisu));
    return out;
}
}

void tst_problem_set::slot_shift_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("last");
    // where each slot's problem came from afterwards; '-': emptied
    QTest::addColumn<QString>("origin");
    // Slots 0 to 8 take the problems of 1 to 9, and the tenth, with nothing after it, is emptied.
    QTest::addRow("first of ten") << 0 << 9 << "123456789-";
    QTest::addRow("middle of ten") << 4 << 9 << "012356789-";
    QTest::addRow("the tenth") << 9 << 9 << "012345678-";
    // of a set of five only slots up to the last move; slot 4 takes slot 5's leftover
    QTest::addRow("middle of five") << 2 << 4 << "0134556789";
    // A last index of 12 is treated as 9: slot 8 takes slot 9, which is then emptied.
    QTest::addRow("past the tenth slot") << 8 << 12 << "012345679-";
}

void tst_problem_set::slot_shift()
{
    QFETCH(int, from);
    QFETCH(int, last);
    QFETCH(QString, origin);
    mkanji2 st = numbered_slots();
    // Taken before the shift, since the digits in origin index the old slots.
    const QStringList all = slots_of(st);
    shift_slots_up(st, from, last);
    QStringList expected;
    for (const QChar c : origin) expected << (c == u'-' ? QString() : all[c.digitValue()]);
    QCOMPARE(slots_of(st), expected);
    QCOMPARE(st.mondai_su, int16_t(9));  // the count is the caller's
}

void tst_problem_set::slot_clear_and_snapshot()
{
    mkanji2 st = numbered_slots();
    const problem_slots saved = snapshot_slots(st);
    const QStringList all = slots_of(st);
    // the cover forgets sentences and answers only
    clear_sentences(st);
    // Position and kanji must survive, so clear_sentences cannot be swapped for clear_slots.
    for (int i = 0; i < 10; ++i) {
        QVERIFY(st.problems[i].mondai.isEmpty() && st.problems[i].kotae.isEmpty());
        QCOMPARE(st.problems[i].iti, int16_t(i + 1));
        QCOMPARE(st.problems[i].kanji, QStringLiteral("k%1").arg(i));
    }
    restore_slots(st, saved);
    QCOMPARE(slots_of(st), all);
    // the editor forgets whole problems
    st.mondai_su = 3;
    clear_slot(st, 3);
    QCOMPARE(slots_of(st)[3], QString());
    QCOMPARE(slots_of(st)[4], all[4]);
    clear_slots(st);
    QCOMPARE(slots_of(st), QStringList(10, QString()));
    // The same snapshot a second time: restoring does not use it up.
    restore_slots(st, saved);
    QCOMPARE(slots_of(st), all);
    // The snapshot carries the count too: 9 comes back although it was set to 3 in between.
    QCOMPARE(st.mondai_su, int16_t(9));
}

// One mapping between the kind of drill and how a score row's naiyou starts,
// both ways; the class window reads hand-edited rows with it.
void tst_problem_set::drill_kind_and_its_prefix_data()
{
    QTest::addColumn<QString>("naiyou");
    QTest::addColumn<int>("kind");
    QTest::addRow("reading") << naiyou_prefix(drill_kind::reading) + "よみかき１" << int(drill_kind::reading);
    QTest::addRow("writing") << naiyou_prefix(drill_kind::writing) + "よみかき１" << int(drill_kind::writing);
    // The kind is matched strictly at the start: the prefix needs its ASCII comma, and a blank in
    // front is not skipped.
    QTest::addRow("prefix alone") << QStringLiteral("かく,") << int(drill_kind::writing);
    QTest::addRow("no comma") << QStringLiteral("よむよみかき１") << int(drill_kind::unknown);
    QTest::addRow("blank first") << QStringLiteral(" よむ,よみかき１") << int(drill_kind::unknown);
    QTest::addRow("ideographic comma") << QStringLiteral("かく、よみかき１") << int(drill_kind::unknown);
    QTest::addRow("empty") << QString() << int(drill_kind::unknown);
}

void tst_problem_set::drill_kind_and_its_prefix()
{
    QFETCH(QString, naiyou);
    QFETCH(int, kind);
    QCOMPARE(int(kind_of(naiyou)), kind);
    // Spelled out because the rows above build naiyou from naiyou_prefix itself and would still
    // pass if the two prefixes were swapped.
    QCOMPARE(naiyou_prefix(drill_kind::reading), QStringLiteral("よむ,"));
    QCOMPARE(naiyou_prefix(drill_kind::writing), QStringLiteral("かく,"));
    QVERIFY(naiyou_prefix(drill_kind::unknown).isEmpty());
    mkanji2 st;
    st.kakimode = true;
    QCOMPARE(kind_of(st), drill_kind::writing);
    st.kakimode = false;
    QCOMPARE(kind_of(st), drill_kind::reading);
}

FUDEMARU_TEST_MAIN(tst_problem_set)
#include "tst_problem_set.moc"
