/*
 * Checks the score file byte by byte as a score_record loads, changes, saves and erases it, and
 * the answer file beside it when the record is erased. Most cases are tables: a row gives the
 * file's bytes before, the steps to take and the bytes expected after, and the test method plays
 * them in a fresh test folder. The helpers build those bytes from rows of five texts, so expected
 * files are written out independently of the record's own writer. The cases cover the limit of 100
 * results, damaged files, changes made by another program between load and save, and texts edited
 * by hand.
 */
#include "core/answer_record.h"
#include "core/pending_rows.h"
#include "core/score_record.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
using rows_t = std::vector<QStringList>;

// The number goes into the name only, so rows differ by name and share date, contents and points.
// The merge cases depend on this when they look for a row whose name was changed.
QStringList row(int i, const QString& grade = QStringLiteral("２年"))
{
    return {QStringLiteral("なまえ%1").arg(i), "26/12/01", grade, "よむ,よみかき１", "50点"};
}

// Numbering starts at 1 each time, so many(4) begins with the very rows of many(2). That lets a
// longer file pass for the same record after someone else added to it.
rows_t many(int n)
{
    rows_t r;
    for (int i = 1; i <= n; ++i) r.push_back(row(i));
    return r;
}

// Lays out a score file: the count on its own line, then one quoted line for each text, five to a
// row, all ending in CR LF. Without a count the true number of rows is used; passing one, such as
// "3" over two rows, makes a file that contradicts itself.
QByteArray score_bytes(const rows_t& rows, QByteArray count = {})
{
    QByteArray b = (count.isNull() ? QByteArray::number(qsizetype(rows.size())) : count) + "\r\n";
    for (const QStringList& r : rows)
        for (const QString& f : r) b += '"' + sjis(f) + "\"\r\n";
    return b;
}

const QByteArray no_file;  // null: the file is not there

// QVERIFY returns from this helper only, so after a failed open the calling test still runs on,
// already marked as failed. The bytes are flushed when f goes out of scope, before the caller
// reads the file.
void put_bytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// what the finished drill adds in these tests
score_row drill() { return {"", "27/01/05", "１年", "かく,よみかき２", "90点"}; }
// The same result as drill(), as texts for the expected file. The two must be changed together, or
// every row that adds a result fails.
QStringList drill_row() { return {"", "27/01/05", "１年", "かく,よみかき２", "90点"}; }
}

// Slots with a _data partner run once for each of its rows; hand_edited_file_saved_as_it_was() has
// none and runs once.
class tst_score_record : public QObject {
    Q_OBJECT
private slots:
    void operations_data();
    void operations();
    void finished_drill_data();
    void finished_drill();
    void merged_with_what_others_saved_data();
    void merged_with_what_others_saved();
    void row_values_data();
    void row_values();
    void hand_edited_file_saved_as_it_was();
    void erase_takes_the_answers_data();
    void erase_takes_the_answers();
};

// Each row: a score file, then a few operations on the record (a: add the
// drill's result, s: save, e: erase, n: the newest takes name "そら" and "３年").
void tst_score_record::operations_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("ops");
    QTest::addColumn<int>("kaisu");           // results in the record afterwards
    QTest::addColumn<int>("last_save");       // save_outcome of the last save; -1: no save
    QTest::addColumn<QByteArray>("after");    // the file afterwards
    QTest::addColumn<QByteArray>("kept");     // the copy beside it; null: none

    const QByteArray two = score_bytes(many(2));
    // Announces three rows and holds two, which is what counts as damaged in the rows below.
    const QByteArray short_of_count = score_bytes(many(2), "3");
    QTest::addRow("missing file, one result") << no_file << "as" << 1 << int(save_outcome::saved)
                                              << score_bytes({drill_row()}) << no_file;
    // Spaces around the count are accepted: the file reads as an empty record and not as a damaged
    // one, so no copy is kept.
    QTest::addRow("fresh learner file (plain count)") << QByteArray(" 0 \r\n") << "as" << 1 << int(save_outcome::saved)
                                                      << score_bytes({drill_row()}) << no_file;
    // The 100th result is the last that can be saved. The expected file is built from the same 99
    // rows with the drill's row at the end.
    QTest::addRow("99 become 100, saved") << score_bytes(many(99)) << "as" << 100 << int(save_outcome::saved)
                                          << score_bytes([] { auto r = many(99); r.push_back(drill_row()); return r; }())
                                          << no_file;
    // The 101st result exists in the record only, and the file keeps its old bytes exactly.
    QTest::addRow("100 become 101, not saved") << score_bytes(many(100)) << "as" << 101 << int(save_outcome::full)
                                               << score_bytes(many(100)) << no_file;
    // A file already over the limit still loads whole and still takes a result for showing, but
    // saving leaves it untouched and does not cut it back to 100.
    QTest::addRow("101 in the file: 102, not saved") << score_bytes(many(101)) << "as" << 102
                                                     << int(save_outcome::full) << score_bytes(many(101)) << no_file;
    // a count past the table shows the 103 rows it has room for and adds none
    QTest::addRow("count 104: 103 rows, no room") << score_bytes(many(104)) << "as" << 103
                                                  << int(save_outcome::full) << score_bytes(many(104)) << no_file;
    // The two readable rows survive, and the save writes the true count, 2 + 1 = 3. The damaged
    // bytes themselves go to the copy.
    QTest::addRow("damaged: copy kept before the replace") << short_of_count << "as" << 3 << int(save_outcome::saved)
                                                           << score_bytes({row(1), row(2), drill_row()})
                                                           << short_of_count;
    // the second replace of the same record keeps no second copy (checked below)
    QTest::addRow("damaged, saved twice") << short_of_count << "ass" << 3 << int(save_outcome::saved)
                                          << score_bytes({row(1), row(2), drill_row()}) << short_of_count;
    QTest::addRow("erase a full record") << score_bytes(many(100)) << "e" << 0 << -1 << QByteArray("0\r\n")
                                         << no_file;
    // Erasing replaces the damaged file too, so it keeps the copy just as a save does.
    QTest::addRow("erase a damaged record") << short_of_count << "e" << 0 << -1 << QByteArray("0\r\n")
                                            << short_of_count;
    QTest::addRow("erase, then the next result is row 1") << two << "eas" << 1 << int(save_outcome::saved)
                                                          << score_bytes({drill_row()}) << no_file;
    QTest::addRow("newest renamed, older kept") << two << "ns" << 2 << int(save_outcome::saved)
                                                << score_bytes({row(1), {"そら", "26/12/01", "３年", "よむ,よみかき１", "50点"}})
                                                << no_file;
    // Renaming does nothing on an empty record, but the save after it still creates the file, with
    // a count of 0.
    QTest::addRow("newest of nothing: count 0 written") << no_file << "ns" << 0 << int(save_outcome::saved)
                                                        << QByteArray("0\r\n") << no_file;
    // The rename lands on the unsaved 101st row, so the 100 rows in the file show no trace of it.
    QTest::addRow("101st renamed, still not saved") << score_bytes(many(100)) << "ans" << 101
                                                    << int(save_outcome::full) << score_bytes(many(100)) << no_file;
}

// Plays each letter of ops in order on one record, then compares the record, the file and the copy
// beside it. State carries over between the letters, which is what rows such as "ass" and "eas"
// depend on.
void tst_score_record::operations()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, ops);
    QFETCH(int, kaisu);
    QFETCH(int, last_save);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, kept);
    test_program t;
    // A null value leaves the file out altogether, so load() meets a missing file.
    if (!before.isNull()) t.write_bytes("minnade.dat", before);
    score_record rec;
    rec.load(t.path("minnade.dat"));
    // Stays -1 when ops holds no save, to match the -1 in the erase rows; otherwise the last save
    // counts.
    int outcome = -1;
    for (const QChar op : ops) {
        if (op == u'a') rec.add(drill());
        if (op == u's') outcome = int(rec.save());
        if (op == u'e') QCOMPARE(rec.erase(), file_error::none);
        if (op == u'n') rec.set_newest(QStringLiteral("そら"), QStringLiteral("３年"));
    }
    QCOMPARE(int(rec.kaisu()), kaisu);
    QCOMPARE(int(rec.rows().size()), kaisu);
    QCOMPARE(outcome, last_save);
    // More than 100 is full, so a record of exactly 100 is not, although its next result can no
    // longer be saved.
    QCOMPARE(rec.full(), kaisu > 100);
    QCOMPARE(t.read_bytes("minnade.dat"), after);
    const QString copy = t.path("minnade.dat.damaged");
    // Checked in both directions: a copy must exist where one is expected and must not appear for
    // a healthy file.
    QCOMPARE(QFile::exists(copy), !kept.isNull());
    if (!kept.isNull()) {
        QCOMPARE(t.read_bytes("minnade.dat.damaged"), kept);
        QCOMPARE(rec.kept_copy(), copy);
    }
    // Looked for after every row, but it matters for "damaged, saved twice", where a second copy
    // would take this name.
    QVERIFY(!QFile::exists(t.path("minnade.dat.damaged2")));
}

// What the score screen records: the current file by kojin and namae, the
// school grade of the result before, today's date cut to eight characters.
void tst_score_record::finished_drill_data()
{
    QTest::addColumn<bool>("kojin");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("grade");      // of the new result
    QTest::addColumn<QString>("name_box");   // the defaults the table starts from
    QTest::addColumn<int>("grade_button");
    QTest::addRow("empty shared record") << false << no_file << "１年" << "" << 0;
    // The new result takes over the grade of the one before it, and the button index is one less
    // than the school year: "４年" gives 3.
    QTest::addRow("after a ４年 result") << false << score_bytes({row(1, "４年")}) << "４年" << "なまえ1" << 3;
    // "７年" matches no button, so the grade falls back to 0 and "１年", while the name is still taken
    // from the old row.
    QTest::addRow("a grade no button has") << false << score_bytes({row(1, "７年")}) << "１年" << "なまえ1" << 0;
    QTest::addRow("learner's own file") << true << score_bytes({row(1, "６年")}) << "６年" << "なまえ1" << 5;
}

void tst_score_record::finished_drill()
{
    QFETCH(bool, kojin);
    QFETCH(QByteArray, before);
    QFETCH(QString, grade);
    QFETCH(QString, name_box);
    QFETCH(int, grade_button);
    test_program t;
    t.st.kojin = kojin;
    t.st.namae = kojin ? QStringLiteral("はなこ") : QString();
    t.st.naiyou = QStringLiteral("よむ,よみかき３");
    t.st.seikai_su = 8;
    // A learner's file is "k4" followed by the name, and the shared one is minnade.dat. The file
    // not meant is filled with a row as well, so a result written to the wrong place is noticed.
    const QString file = kojin ? QStringLiteral("k4はなこ.dat") : QStringLiteral("minnade.dat");
    const QString other = kojin ? QStringLiteral("minnade.dat") : QStringLiteral("k4はなこ.dat");
    if (!before.isNull()) t.write_bytes(file, before);
    t.write_bytes(other, score_bytes(many(1)));

    score_record rec;
    // This one call picks the file, loads it, adds the result and saves, so rec needs no load()
    // first. The 8 right answers set above become "80点".
    QCOMPARE(record_finished_drill(rec, t.st, t.folder(), QDate(2027, 3, 9)), save_outcome::saved);
    const QStringList added{t.st.namae, "27/03/09", grade, "よむ,よみかき３", "80点"};
    rows_t expected;
    // The old row has to come back unchanged. Its grade equals the new result's except in the "７年"
    // case, where the new one fell back to "１年", so that row is rebuilt with its own text.
    if (!before.isNull()) expected.push_back(before.contains(sjis("７年")) ? row(1, "７年") : row(1, grade));
    expected.push_back(added);
    QCOMPARE(t.read_bytes(file), score_bytes(expected));
    QCOMPARE(t.read_bytes(other), score_bytes(many(1)));
    QCOMPARE(rec.path(), t.path(file));
    // The loaded defaults belong to the file as it was before the add, so the name is the old
    // row's "なまえ1" and not the learner's.
    QCOMPARE(rec.loaded_defaults().name, name_box);
    QCOMPARE(rec.loaded_defaults().grade, grade_button);
    // the defaults after the add are the new result's
    QCOMPARE(defaults_of(rec.rows()).name, t.st.namae);
}

// Another program saves into the file between this record's load and its save.
void tst_score_record::merged_with_what_others_saved_data()
{
    QTest::addColumn<QByteArray>("meanwhile");  // the file when this record saves
    QTest::addColumn<QString>("ops");            // as in operations: a add, n edit the newest
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("after");
    // Row 2 after the edit that "n" makes: name and grade change, while date, contents and points
    // stay as loaded.
    const QStringList renamed{"そら", "26/12/01", "３年", "よむ,よみかき１", "50点"};
    // loaded: row(1), row(2)
    QTest::addRow("their results stay, ours follow") << score_bytes(many(4)) << "a" << int(save_outcome::saved)
                                                     << score_bytes({row(1), row(2), row(3), row(4), drill_row()});
    // The edit was made on row 2, the newest when loaded. It must land there, although row 4 is
    // the newest in the file by the time of the save.
    QTest::addRow("our edit finds the result we showed") << score_bytes(many(4)) << "n" << int(save_outcome::saved)
                                                         << score_bytes({row(1), renamed, row(3), row(4)});
    // The row is recognised although its name and grade no longer match what was loaded; date,
    // contents and points are the same, so it counts as the same result.
    QTest::addRow("they renamed it too: ours wins") << score_bytes({row(1), {"x", "26/12/01", "１年", "よむ,よみかき１", "50点"}})
                                                    << "n" << int(save_outcome::saved) << score_bytes({row(1), renamed});
    // An edit with no row left to go to is no failure: save() still reports saved and the erased
    // file stays empty.
    QTest::addRow("erased meanwhile: our edit is dropped") << QByteArray("0\r\n") << "n" << int(save_outcome::saved)
                                                           << QByteArray("0\r\n");
    QTest::addRow("erased meanwhile: our result is row 1") << QByteArray("0\r\n") << "a" << int(save_outcome::saved)
                                                           << score_bytes({drill_row()});
    // Here date, contents and points differ from the row that was loaded, so the edit would fall
    // on somebody else's result and is left out.
    QTest::addRow("another result in that row: edit dropped")
        << score_bytes({row(1), {"", "27/02/02", "１年", "よむ,べつ", "10点"}}) << "n" << int(save_outcome::saved)
        << score_bytes({row(1), {"", "27/02/02", "１年", "よむ,べつ", "10点"}});
    // the limit holds on what the file really holds
    QTest::addRow("they filled it: ours is not saved") << score_bytes(many(100)) << "a" << int(save_outcome::full)
                                                       << score_bytes(many(100));
}

void tst_score_record::merged_with_what_others_saved()
{
    QFETCH(QByteArray, meanwhile);
    QFETCH(QString, ops);
    QFETCH(int, outcome);
    QFETCH(QByteArray, after);
    test_program t;
    t.write_bytes("minnade.dat", score_bytes(many(2)));
    score_record rec;
    rec.load(t.path("minnade.dat"));
    // Must come between load() and the edits: the record then works from two rows while the file
    // already holds something else, and only save() finds out.
    t.write_bytes("minnade.dat", meanwhile);
    for (const QChar op : ops) {
        if (op == u'a') QVERIFY(rec.add(drill()));
        if (op == u'n') rec.set_newest(QStringLiteral("そら"), QStringLiteral("３年"));
    }
    QCOMPARE(int(rec.save()), outcome);
    QCOMPARE(t.read_bytes("minnade.dat"), after);
    // the record now holds what the file holds, and what it could not save
    score_store s;
    // Read with a separate store, so the record is compared with the file itself. In the full case
    // the file holds 100 rows and the record 101, the extra one being the result it could not
    // save.
    const size_t in_file = s.read(t.path("minnade.dat")).rows.size();
    QCOMPARE(rec.rows().size(), in_file + (outcome == int(save_outcome::full) ? 1 : 0));
    // The lock must be gone after every outcome, the refused save included, or the next program to
    // save would find the file locked.
    QVERIFY(!QFile::exists(t.path("minnade.dat.lock")));
}

namespace {
// Everything but the id is fixed, so the drill in the answer file, the pending one and the one
// outside the folder can be told apart by id alone.
answer_drill missed_drill(const QString& id)
{
    answer_drill d;
    d.id = id;
    d.when = QDateTime(QDate(2027, 1, 5), QTime(9, 30), Qt::UTC);
    drill_outcome o;
    o.set_file = QStringLiteral("よみかき1.ka4");
    o.p.mondai = QStringLiteral("もんだい");
    o.p.kanji = o.p.kotae = QStringLiteral("漢字");
    o.p.iti = 1;
    o.p.mojisu = 2;
    d.answers = {o};
    return d;
}
}

// Erasing a record's results takes the answers of the same results with them
// (the review and the kanji missed most start over), pending ones too; when
// either cannot go, both stay as they were. Nothing outside is touched.
void tst_score_record::erase_takes_the_answers_data()
{
    QTest::addColumn<QString>("record");   // the score file
    QTest::addColumn<QString>("answers");  // what is at the answer record's name
    QTest::addColumn<bool>("score_blocked");
    QTest::addColumn<bool>("erased");
    QTest::addColumn<QString>("kept");     // what goes beside as .damaged: "", "copy", "link"
    const QString shared = shared_score_file_name, learner = learner_score_file_name("たろう");
    QTest::addRow("shared: both go") << shared << "whole" << false << true << "";
    QTest::addRow("learner: both go") << learner << "whole" << false << true << "";
    QTest::addRow("no answers yet") << learner << "none" << false << true << "";
    QTest::addRow("damaged answers: copy kept") << shared << "damaged" << false << true << "copy";
    // The link itself becomes the .damaged entry, and the file it points to keeps its bytes.
    QTest::addRow("a link outside: moved aside, not followed") << learner << "link" << false << true << "link";
    QTest::addRow("a folder in the answers' place: nothing goes") << shared << "folder" << false << false << "";
    QTest::addRow("answers locked by another: nothing goes") << shared << "locked" << false << false << "";
    // Erasing is all or nothing: with the score file stuck, the answer file has to be back in its
    // place, byte for byte.
    QTest::addRow("score file will not go: answers put back") << learner << "whole" << true << false << "";
}

void tst_score_record::erase_takes_the_answers()
{
    QFETCH(QString, record);
    QFETCH(QString, answers);
    QFETCH(bool, score_blocked);
    QFETCH(bool, erased);
    QFETCH(QString, kept);
    test_program t;
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.path() + "/secret.kot";
    // A well-formed answer file outside the test folder. If erasing followed the link to it, the
    // comparison of the outside tree would show the change.
    const QByteArray secret_bytes = answer_file_bytes({missed_drill("00000000000000aa")});
    {
        QFile f(secret);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(secret_bytes);
    }
    const QString kot = answer_file_of(t.path(record));
    // The answer file carries the score file's base name with .kot in place of .dat, which is how
    // the two are kept as a pair.
    QCOMPARE(QFileInfo(kot).fileName(), QFileInfo(record).completeBaseName() + ".kot");
    const QByteArray whole = answer_file_bytes({missed_drill("0123456789abcdef")});
    // Cutting five bytes off the end leaves a file that is no longer whole, which calls for a copy
    // before it goes.
    const QByteArray damaged = whole.left(whole.size() - 5);
    if (answers == u"whole" || answers == u"locked") put_bytes(kot, whole);
    if (answers == u"damaged") put_bytes(kot, damaged);
    if (answers == u"link") QVERIFY(QFile::link(secret, kot));
    // The subfolder matters: a folder that is not empty cannot be removed by a plain delete. The
    // same trick holds the lock's name and the score file's name below.
    if (answers == u"folder") QVERIFY(QDir().mkpath(kot + "/inside"));
    if (answers == u"locked") QVERIFY(QDir().mkpath(kot + ".lock/inside"));
    const answer_drill pending = missed_drill("fedcba9876543210");
    // Every row starts with a pending drill too, even "no answers yet", so erasing always has
    // something waiting to clear.
    QCOMPARE(write_pending(kot, pending.id, pending_drill_bytes(pending)), file_error::none);
    if (score_blocked) QVERIFY(QDir().mkpath(t.path(record) + "/inside"));
    else t.write_bytes(record, score_bytes(many(2)));
    // Both trees are recorded after the setup and before the record is touched, so any difference
    // found later comes from load() or erase().
    const auto before = folder_tree(t.folder());
    const auto outside = folder_tree(elsewhere.path());

    score_record rec;
    // Set before erase() to keep the "locked" row short, because that lock is not released while
    // the test runs.
    rec.wait = std::chrono::milliseconds(200);
    rec.load(t.path(record));
    QCOMPARE(rec.erase() == file_error::none, erased);
    QCOMPARE(folder_tree(elsewhere.path()), outside);
    if (!erased) {
        // A refused erase must leave the whole folder as it was, which takes in the pending drill,
        // the score file and any half-moved answers.
        QCOMPARE(folder_tree(t.folder()), before);
        return;
    }
    QCOMPARE(t.read_bytes(record), QByteArray("0\r\n"));
    QCOMPARE(entry_at(kot), entry_kind::missing);
    QVERIFY(read_answers(kot).empty());
    // Lists folders and special entries as well as files, so a pending drill, a lock or a
    // temporary file left behind fails the comparison. entryList() sorts by name, hence the sort
    // of expected below.
    QStringList left = QDir(t.folder()).entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList expected{record};
    if (!kept.isEmpty()) expected << QFileInfo(kot).fileName() + ".damaged";
    expected.sort();
    QCOMPARE(left, expected);
    if (kept == u"copy") QCOMPARE(bytes_of(kot + ".damaged"), damaged);
    // The moved entry is still a link to the same target, so the link was renamed and its contents
    // were not copied.
    if (kept == u"link") QCOMPARE(QFileInfo(kot + ".damaged").symLinkTarget(), secret);
}

FUDEMARU_TEST_MAIN(tst_score_record)
#include "tst_score_record.moc"

// A row read from five texts holds values; a text its value would not give back
// stays as read until the value changes.
void tst_score_record::row_values_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("regraded");  // the texts once grade 3 and 70 points are set

    // Texts in the program's own form turn into values and back unchanged; setting points to 70
    // alters the last text, and grade 3 gives the same "４年" again.
    QTest::addRow("as the program writes it") << QStringList{"ゆき", "26/12/20", "４年", "よむ,a", "80点"}
                                              << QDate(2026, 12, 20) << 3 << 80
                                              << QStringList{"ゆき", "26/12/20", "４年", "よむ,a", "70点"};
    // "４年生" is not taken for "４年", so the grade is -1, yet the text is shown as read until a grade
    // is set.
    QTest::addRow("no points, no grade") << QStringList{"", "26/12/20", "４年生", "かく,a", "たくさん"}
                                         << QDate(2026, 12, 20) << -1 << -1
                                         << QStringList{"", "26/12/20", "４年", "かく,a", "70点"};
    // a value that reads, from a text that is not how the program writes it
    QTest::addRow("leading zero, four-digit year") << QStringList{"", "2026/12/20", "１年", "よむ,a", "080点"}
                                                   << QDate() << 0 << 80
                                                   << QStringList{"", "2026/12/20", "４年", "よむ,a", "70点"};
    // Full-width digits are not read as points, and the empty date and name stay empty after the
    // change.
    QTest::addRow("full-width points, empty grade") << QStringList{"", "", "", "", "８０点"} << QDate() << -1 << -1
                                                    << QStringList{"", "", "４年", "", "70点"};
}

void tst_score_record::row_values()
{
    QFETCH(QStringList, texts);
    QFETCH(QDate, date);
    QFETCH(int, grade);
    QFETCH(int, points);
    QFETCH(QStringList, regraded);
    score_row r(texts[0], texts[1], texts[2], texts[3], texts[4]);
    QCOMPARE(r.name, texts[0]);
    QCOMPARE(r.date, date);
    QCOMPARE(r.grade, grade);
    QCOMPARE(r.naiyou, texts[3]);
    QCOMPARE(r.points, points);
    const auto cells = r.cells();
    // Before any change the cells must equal the input, even where the value is invalid or -1.
    QCOMPARE(QStringList(cells.begin(), cells.end()), texts);
    // Only these two values are set, so name, date and contents must still give their original
    // texts in the second comparison.
    r.grade = 3;
    r.points = 70;
    const auto changed = r.cells();
    QCOMPARE(QStringList(changed.begin(), changed.end()), regraded);
    // a row made of values writes them as the program always did
    QCOMPARE(score_row("ゆき", QDate(2027, 1, 5), 5, "かく,b", 100).cells(),
             (std::array<QString, 5>{"ゆき", "27/01/05", "６年", "かく,b", "100点"}));
}

// A file edited by hand, read into values, is written back byte for byte; an
// edit of the newest row changes only that row's name and grade texts.
void tst_score_record::hand_edited_file_saved_as_it_was()
{
    // Each row has texts the program would not write itself: a one-digit day, a month 13, a zero
    // before the points, empty cells. Writing them from their values would alter the file.
    const rows_t odd = {{"ゆき", "2026/12/1", "４年生", "よむ,a", "８０点"},
                        {"", "26/13/01", "", "かく,b", "080点"},
                        {"そら", "", "６年", "", ""}};
    test_program t;
    t.write_bytes("minnade.dat", score_bytes(odd));
    score_record rec;
    rec.load(t.path("minnade.dat"));
    QCOMPARE(rec.kaisu(), int16_t(3));
    // Shows that the value really was read from "080点", so the unchanged bytes after the save do
    // not come from skipping the text.
    QCOMPARE(rec.rows()[1].points, 80);
    QCOMPARE(rec.save(), save_outcome::saved);
    QCOMPARE(t.read_bytes("minnade.dat"), score_bytes(odd));

    // Loads again so that the edit starts from rows just read from the file.
    rec.load(t.path("minnade.dat"));
    rec.set_newest(QStringLiteral("うみ"), 1);
    QCOMPARE(rec.save(), save_outcome::saved);
    rows_t edited = odd;
    // Grade 1, given as a zero-based number here, becomes "２年". The empty date, contents and
    // points of the edited row must stay empty and not turn into default texts.
    edited[2] = QStringList{"うみ", "", "２年", "", ""};
    QCOMPARE(t.read_bytes("minnade.dat"), score_bytes(edited));
}
