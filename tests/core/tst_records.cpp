// The two ways of keeping the records, the program folder's files and memory,
// behave alike where a screen can tell: each case runs over both.
#include "core/file_records.h"
#include "support/fakes.h"
#include "support/test_main.h"

namespace {
// Chooses the store for a case from the "how" column and returns it through t.app.rec(). The file
// store is built over the test program's own folder. The reference stays good only while t lives
// and its store is not replaced, so call this once, before opening a book or taking a repository.
records& keeping(test_program& t, const QString& how)
{
    if (how == u"memory") t.keep_in_memory();
    else t.app.kept = std::make_shared<file_records>(t.folder());
    return t.app.rec();
}

// Builds a row from values, with no name and grade 3. Grades count from zero, so 3 is the fourth
// school year, as 5 is "６年" in scores().
score_row result(int points, const QString& naiyou = QStringLiteral("よむ,よみかき１"))
{
    return score_row(QString(), QDate(2026, 12, 20), 3, naiyou, points);
}

// Flattens each row to "naiyou/points", for example "よむ,よみかき１/80点", so one comparison checks
// contents, points and order together.
QStringList contents(const score_book& b)
{
    QStringList out;
    for (const score_row& r : b.rows()) out << r.naiyou + u'/' + r.points_cell();
    return out;
}

// Shared by every _data slot. QtTest runs a case once for each row added here, and the column name
// has to match the QFETCH(QString, how) in the cases.
void both()
{
    QTest::addColumn<QString>("how");
    // the files first: the settings store is the process's own, and starts empty
    QTest::addRow("files") << "files";
    QTest::addRow("memory") << "memory";
}
}

// QtTest pairs each slot with the one of the same name ending in _data, so a new case needs both,
// or its QFETCH finds no column.
class tst_records : public QObject {
    Q_OBJECT
private slots:
    void scores_data() { both(); }
    void scores();
    void full_record_data() { both(); }
    void full_record();
    void learners_data() { both(); }
    void learners();
    void settings_data() { both(); }
    void settings();
    void answers_data() { both(); }
    void answers();
    void class_view_data() { both(); }
    void class_view();
};

// Added, saved, read again; the newest edited; each learner's record apart; erased.
void tst_records::scores()
{
    QFETCH(QString, how);
    test_program t;
    records& r = keeping(t, how);
    std::unique_ptr<score_book> b = r.scores().open(t.st);
    QCOMPARE(b->kaisu(), int16_t(0));
    QCOMPARE(b->loaded_defaults().grade, 0);
    QVERIFY(b->add(result(80)));
    QVERIFY(b->add(result(30, "かく,よみかき２")));
    QCOMPARE(b->save(), save_outcome::saved);

    // A newly opened book holds only what was kept, so the checks after each reopening test the
    // store and not the rows still in the old book.
    b = r.scores().open(t.st);
    QCOMPARE(contents(*b), (QStringList{"よむ,よみかき１/80点", "かく,よみかき２/30点"}));
    // The defaults come from the newest row as the book is opened: grade 3 from result(), where
    // the empty record gave 0.
    QCOMPARE(b->loaded_defaults().grade, 3);
    b->set_newest(QStringLiteral("そら"), 5);
    QCOMPARE(b->save(), save_outcome::saved);
    b = r.scores().open(t.st);
    QCOMPARE(b->rows().back().name, QStringLiteral("そら"));
    // The grade is zero-based and the cell is not: 5 set above shows as "６年".
    QCOMPARE(b->rows().back().grade_cell(), QStringLiteral("６年"));
    QCOMPARE(b->loaded_defaults().name, QStringLiteral("そら"));

    // a learner's record is not everybody's
    mkanji2 taro;
    // kojin together with namae picks a learner's own record; t.st, with neither set, stands for
    // the record everybody shares.
    taro.kojin = true;
    taro.namae = QStringLiteral("たろう");
    std::unique_ptr<score_book> own = r.scores().open(taro);
    QCOMPARE(own->kaisu(), int16_t(0));
    own->add(result(100));
    QCOMPARE(own->save(), save_outcome::saved);
    QCOMPARE(r.scores().open(t.st)->kaisu(), int16_t(2));

    QCOMPARE(b->erase(), file_error::none);
    QCOMPARE(b->kaisu(), int16_t(0));
    QCOMPARE(r.scores().open(t.st)->kaisu(), int16_t(0));
    // Erasing the shared record must leave this one, so the row of 100 points is still read back.
    QCOMPARE(contents(*r.scores().open(taro)), QStringList{"よむ,よみかき１/100点"});
}

// 100 results are saved; the 101st shows but is not kept, until the record is erased.
void tst_records::full_record()
{
    QFETCH(QString, how);
    test_program t;
    records& r = keeping(t, how);
    std::unique_ptr<score_book> b = r.scores().open(t.st);
    // The points run 0, 10, ... 100 and start over every 11 rows, so neighbouring rows differ and
    // the last one kept can be told by its points.
    for (int k = 0; k < 100; ++k) b->add(result(k % 11 * 10));
    QCOMPARE(b->save(), save_outcome::saved);
    b = r.scores().open(t.st);
    // A record of exactly 100 is not yet full; full() turns true with the 101st row, which add()
    // still accepts.
    QVERIFY(!b->full());
    QVERIFY(b->add(result(50, "よむ,おわり")));
    QVERIFY(b->full());
    QCOMPARE(b->save(), save_outcome::full);
    // The refused save leaves the extra row in the open book, so a screen can show 101 results
    // while the store keeps 100.
    QCOMPARE(b->kaisu(), int16_t(101));
    b = r.scores().open(t.st);
    QCOMPARE(b->kaisu(), int16_t(100));
    QCOMPARE(contents(*b).back(), QStringLiteral("よむ,よみかき１/0点"));  // the 100th, 99 % 11 * 10
    QCOMPARE(b->erase(), file_error::none);
    // Erasing also clears the full state of the same open book, so this add becomes row 1 and
    // saves without a reopening.
    b->add(result(50, "よむ,おわり"));
    QCOMPARE(b->save(), save_outcome::saved);
    QCOMPARE(contents(*r.scores().open(t.st)), QStringList{"よむ,おわり/50点"});
}

// Added at the end, refused, the same name twice, removed with the record, all removed.
void tst_records::learners()
{
    QFETCH(QString, how);
    test_program t;
    records& r = keeping(t, how);
    learner_repository& l = r.learners();
    QVERIFY(l.read().names.isEmpty());
    QCOMPARE(l.add(QStringLiteral("たろう")), add_outcome::added);
    QCOMPARE(l.add(QStringLiteral("はなこ")), add_outcome::added);
    QCOMPARE(l.add(QStringLiteral("たろう")), add_outcome::same_name);
    // A name with a comma and an empty name are both refused, and the list checked below still has
    // just the two names added before.
    QCOMPARE(l.add(QStringLiteral("ゆき,そら")), add_outcome::refused);
    QCOMPARE(l.add(QString()), add_outcome::refused);
    QCOMPARE(l.names(), (QStringList{"たろう", "はなこ"}));
    QCOMPARE(l.read().names, (QStringList{"たろう", "はなこ"}));

    mkanji2 taro;
    taro.kojin = true;
    taro.namae = QStringLiteral("たろう");
    std::unique_ptr<score_book> own = r.scores().open(taro);
    own->add(result(70));
    QCOMPARE(own->save(), save_outcome::saved);
    // Removal goes by position in the list. たろう is at 0, and afterwards はなこ moves up to that
    // place.
    QVERIFY(l.remove(0));
    QCOMPARE(l.names(), QStringList{"はなこ"});
    // a learner added again under the name starts from an empty record
    QCOMPARE(r.scores().open(taro)->kaisu(), int16_t(0));
    QCOMPARE(l.add(QStringLiteral("たろう")), add_outcome::added);
    QCOMPARE(l.names(), (QStringList{"はなこ", "たろう"}));
    QVERIFY(l.remove_all());
    QVERIFY(l.names().isEmpty());
    QVERIFY(l.read().names.isEmpty());
}

// Nothing kept yet gives the defaults; what is written reads back.
void tst_records::settings()
{
    QFETCH(QString, how);
    test_program t;
    records& r = keeping(t, how);
    settings_repository& s = r.settings();
    mkanji2 st;
    // With nothing kept, read() reports an error and yet fills st with usable defaults, so a
    // caller may go on after the failure.
    QVERIFY(s.read(st) != file_error::none);
    QCOMPARE(st.hozon_basyo, app_path_word);
    QVERIFY(!st.font_name.isEmpty());
    // Set to true first, so that the check below proves read_switch() really cleared it when
    // nothing was kept.
    st.seiseki_siyou = true;
    s.read_switch(st);
    QVERIFY(!st.seiseki_siyou);
    // The argument is the answer to give while nothing is kept, so both values come straight back.
    // At the end of the case the kept false wins over an argument of true.
    QVERIFY(s.yomitori(true));
    QVERIFY(!s.yomitori(false));

    st.font_name = QStringLiteral("IPAゴシック");
    st.font_bold = true;
    // The folder to keep is the second argument. st.hozon_basyo still holds app_path_word here, so
    // reading back "/もんだい" shows which of the two was written.
    QCOMPARE(s.write(st, QStringLiteral("/もんだい")), file_error::none);
    mkanji2 back;
    QCOMPARE(s.read(back), file_error::none);
    QCOMPARE(back.hozon_basyo, QStringLiteral("/もんだい"));
    QCOMPARE(back.font_name, QStringLiteral("IPAゴシック"));
    QVERIFY(back.font_bold);
    QVERIFY(!back.font_italic);

    // The switch has its own pair of calls, write_switch() and read_switch(), apart from write()
    // and read().
    st.seiseki_siyou = true;
    QVERIFY(s.write_switch(st));
    s.read_switch(back);
    QVERIFY(back.seiseki_siyou);
    s.set_yomitori(false);
    QVERIFY(!s.yomitori(true));
}

// Each drill's answers in the order asked, the set's kanji whichever drill
// asked; each learner's apart; the class read in the order of the names.
void tst_records::answers()
{
    QFETCH(QString, how);
    test_program t;
    answer_repository& a = keeping(t, how).answers();
    QVERIFY(a.read(t.st).empty());
    // The 250 milliseconds are there to be lost: times are kept to the second, so the first row
    // reads back as 9:30:15, and the later drill, 60 seconds on, as 9:31:15.
    const QDateTime now(QDate(2026, 12, 20), QTime(9, 30, 15, 250));
    problem kawa{QStringLiteral("かわであそぶ"), QStringLiteral("かわ"), QStringLiteral("川"), QString(), 1, 2};
    problem yama{QStringLiteral("やまにのぼる"), QStringLiteral("やま"), QStringLiteral("山"), QString(), 1, 2};
    t.st.kakimode = false;
    t.st.naiyou = QStringLiteral("よむ,よみかき１");
    QCOMPARE(a.record(t.st, {{"よみかき１.ka4", kawa, true}, {"よみかき１.ka4", yama, false}}, now), save_outcome::saved);
    // the writing drill has the kanji in kotae
    problem writing_yama = yama;
    // With kanji cleared, the "山" read back for this answer can only have come from kotae.
    writing_yama.kotae = QStringLiteral("山");
    writing_yama.kanji.clear();
    t.st.kakimode = true;
    t.st.naiyou = QStringLiteral("かく,よみかき１");
    QCOMPARE(a.record(t.st, {{"よみかき１.ka4", writing_yama, true}}, now.addSecs(60)), save_outcome::saved);

    const std::vector<answer_row> rows = a.read(t.st);
    QCOMPARE(rows.size(), size_t(3));
    QStringList seen;
    for (const answer_row& r : rows)
        seen << r.kanji + (r.right ? u'o' : u'x') + (r.kind == drill_kind::writing ? u'w' : u'r');
    // Each entry is the kanji, o for right or x for wrong, and r for reading or w for writing. 山
    // appears twice because answers are listed one by one and not merged by kanji.
    QCOMPARE(seen, (QStringList{"川or", "山xr", "山ow"}));
    QCOMPARE(rows[0].set_file, QStringLiteral("よみかき１.ka4"));
    QCOMPARE(rows[0].mondai, QStringLiteral("かわであそぶ"));
    QCOMPARE(rows[0].iti, int16_t(1));
    QCOMPARE(rows[0].mojisu, int16_t(2));
    QCOMPARE(rows[0].when, QDateTime(QDate(2026, 12, 20), QTime(9, 30, 15)));
    QCOMPARE(rows[2].when, QDateTime(QDate(2026, 12, 20), QTime(9, 31, 15)));
    // nothing answered: nothing kept
    QCOMPARE(a.record(t.st, {}, now), save_outcome::saved);
    QCOMPARE(a.read(t.st).size(), size_t(3));

    mkanji2 taro;
    taro.kojin = true;
    taro.namae = QStringLiteral("たろう");
    taro.naiyou = QStringLiteral("よむ,よみかき２");
    QVERIFY(a.read(taro).empty());
    QCOMPARE(a.record(taro, {{"よみかき２.ka4", kawa, false}}, now), save_outcome::saved);
    // The shared answers come first under an empty name. はなこ has no answers but keeps an entry
    // with no rows, "a/b" gets no entry at all, and the order is that of the names passed, not of
    // who answered.
    const std::vector<learner_answers> c = a.read_class({"はなこ", "a/b", "たろう"}, true);
    QStringList names;
    for (const learner_answers& l : c) names << l.name + u'=' + QString::number(l.rows.size());
    QCOMPARE(names, (QStringList{"=3", "はなこ=0", "たろう=1"}));
}

// The teacher's view: everybody's record, then each learner's, as listed; a
// line's results read again from it.
void tst_records::class_view()
{
    QFETCH(QString, how);
    test_program t;
    records& r = keeping(t, how);
    QCOMPARE(r.learners().add(QStringLiteral("たろう")), add_outcome::added);
    QCOMPARE(r.learners().add(QStringLiteral("はなこ")), add_outcome::added);
    mkanji2 hanako;
    hanako.kojin = true;
    hanako.namae = QStringLiteral("はなこ");
    std::unique_ptr<score_book> b = r.scores().open(hanako);
    b->add(result(60));
    b->add(result(90, "かく,よみかき２"));
    QCOMPARE(b->save(), save_outcome::saved);
    b = r.scores().open(t.st);
    b->add(result(40));
    QCOMPARE(b->save(), save_outcome::saved);

    const class_summary c = r.scores().read_class();
    QStringList lines;
    // The -1 stands for a learner without a last result, such as たろう, whose line has no points
    // value.
    for (const learner_summary& s : c.rows)
        lines << s.name + u'=' + QString::number(s.drills) + u'/' + QString::number(s.last_points.value_or(-1));
    QCOMPARE(lines, (QStringList{shared_learner_label + "=1/40", "たろう=0/-1", "はなこ=2/90"}));
    QVERIFY(!c.list_damaged);
    // The lines are shared, たろう, はなこ, so index 2 is はなこ with two results and index 1 is たろう with
    // none.
    QCOMPARE(r.scores().rows_of(c.rows[2]).size(), size_t(2));
    QCOMPARE(r.scores().rows_of(c.rows[2]).back().naiyou, QStringLiteral("かく,よみかき２"));
    QCOMPARE(r.scores().rows_of(c.rows[0]).size(), size_t(1));
    QVERIFY(r.scores().rows_of(c.rows[1]).empty());

    // the kanji missed most: the whole class, then line by line
    problem kawa{QStringLiteral("かわであそぶ"), QStringLiteral("かわ"), QStringLiteral("川"), QString(), 1, 2};
    problem yama{QStringLiteral("やまにのぼる"), QStringLiteral("やま"), QStringLiteral("山"), QString(), 1, 2};
    const QDateTime now(QDate(2026, 12, 20), QTime(9, 30));
    hanako.naiyou = QStringLiteral("よむ,よみかき１");
    r.answers().record(hanako, {{"よみかき１.ka4", kawa, false}, {"よみかき１.ka4", yama, true}}, now);
    t.st.naiyou = QStringLiteral("よむ,よみかき１");
    r.answers().record(t.st, {{"よみかき１.ka4", kawa, false}, {"よみかき１.ka4", yama, false}}, now);
    // 川 was missed by はなこ and in the shared record, which makes 2 for the class; 山 was missed only
    // in the shared record, which makes 1.
    const std::vector<missed_list> missed = r.answers().class_missed(r.scores().class_lines());
    QStringList seen;
    for (const missed_list& l : missed) {
        QString line = l.who + u':';
        for (const missed_kanji& k : l.kanji) line += k.kanji + QString::number(k.missed);
        seen << line;
    }
    // Kanji missed more often come first. In the shared line both have one miss, and 山, answered
    // after 川, leads. たろう keeps a line although nothing was missed.
    QCOMPARE(seen, (QStringList{whole_class_label + ":川2山1", shared_learner_label + ":山1川1", "たろう:",
                                "はなこ:川1"}));
}

FUDEMARU_TEST_MAIN(tst_records)
#include "tst_records.moc"
