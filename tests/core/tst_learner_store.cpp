#include "core/answer_record.h"
#include "core/learners.h"
#include "core/pending_rows.h"
#include "core/score_file.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>

namespace {
QByteArray list_bytes(const QStringList& names)
{
    QByteArray b = ' ' + QByteArray::number(qsizetype(names.size())) + " \r\n";
    for (const QString& n : names) b += sjis(n) + "\r\n";
    return b;
}

const QByteArray fresh = " 0 \r\n";
QByteArray results_of(const QString& name) { return "1\r\n\"" + sjis(name) + "\"\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n"; }

// A drill the learner missed one problem of: the kanji names the learner, so
// that whose answers a record holds shows.
answer_drill drill_of(const QString& name, const QString& id = QStringLiteral("0123456789abcdef"))
{
    answer_drill d;
    d.id = id;
    d.when = QDateTime(QDate(2027, 1, 5), QTime(9, 30), Qt::UTC);
    drill_outcome o;
    o.set_file = QStringLiteral("よみかき1.ka4");
    o.p.mondai = QStringLiteral("もんだい");
    o.p.kanji = o.p.kotae = name;
    o.p.iti = 1;
    o.p.mojisu = 2;
    d.answers = {o};
    return d;
}
QByteArray answers_of(const QString& name) { return answer_file_bytes({drill_of(name)}); }

// The learner's answer record, and a drill another program left pending beside
// it and one beside the score file: the records a learner of that name would read.
void plant_answers(test_program& t, const QString& name)
{
    t.write_bytes(learner_answer_file_name(name), answers_of(name));
    const QString answers = t.path(learner_answer_file_name(name));
    const answer_drill d = drill_of(name, QStringLiteral("fedcba9876543210"));
    QCOMPARE(write_pending(answers, d.id, pending_drill_bytes(d)), file_error::none);
    const QString id = new_pending_id();
    const score_row r(name, QStringLiteral("27/01/05"), QStringLiteral("１年"), QStringLiteral("よむ,よみかき1"),
                      QStringLiteral("90点"));
    QCOMPARE(write_pending(t.path(learner_score_file_name(name)), id, pending_row_bytes({id, r})), file_error::none);
}

// What a learner of that name would start from: results and answers, pending ones too.
bool records_left(const test_program& t, const QString& name)
{
    return !read_answers(t.path(learner_answer_file_name(name))).empty()
           || !pending_rows_of(t.path(learner_score_file_name(name))).empty();
}

QStringList files_with(const test_program& t, const QString& part)
{
    QStringList out;
    for (const QString& f : QDir(t.folder()).entryList(QDir::Files | QDir::System))
        if (f.contains(part)) out << f;
    return out;
}

// Every file of the folder with its bytes; a folder standing in a file's place shows as "<folder>".
QMap<QString, QByteArray> contents(const test_program& t)
{
    QMap<QString, QByteArray> m;
    for (const QFileInfo& fi : QDir(t.folder()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        m[fi.fileName()] = fi.isDir() ? QByteArray("<folder>") : t.read_bytes(fi.fileName());
    return m;
}

// A folder (not empty) where a file should be: it can be neither replaced nor deleted.
void block(const test_program& t, const QString& name)
{
    QFile::remove(t.path(name));
    QVERIFY(QDir(t.folder()).mkpath(name + "/inside"));
}
}

class tst_learner_store : public QObject {
    Q_OBJECT
private slots:
    void changes_data();
    void changes();
    void removal_step_fails_data();
    void removal_step_fails();
    void add_without_a_lock_is_kept();
};

// Each row: learners listed (each with a score file of one result), an operation
// on the store after it has read the list, and a file the machine will not
// write or delete from then on. Afterwards the store's names, the list file and
// the score files agree; a change that failed leaves the folder as it was.
void tst_learner_store::changes_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("lost");         // a score file and answer record of the added name are there already
    QTest::addColumn<QString>("op");        // add NAME, remove INDEX, remove_all
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("blocked");   // the file that cannot be written or deleted; empty: none
    QTest::addColumn<QString>("outcome");   // added/refused/same_name/not_saved, or true/false
    QTest::addColumn<QStringList>("names"); // names() afterwards, also what the list file holds
    QTest::addColumn<QStringList>("gone");  // learners whose score file is deleted

    const QStringList two{"あき", "ふゆ"};
    const QStringList none;
    const QString list = learner_list_file_name;
    QTest::addRow("add the first learner") << none << false << "add" << "たろう" << "" << "added" << QStringList{"たろう"} << none;
    QTest::addRow("add at the end") << two << false << "add" << "なつ" << "" << "added" << QStringList{"あき", "ふゆ", "なつ"} << none;
    QTest::addRow("add a listed name") << two << false << "add" << "ふゆ" << "" << "same_name" << two << none;
    QTest::addRow("add: full-width differs") << QStringList{"ＡＢ"} << false << "add" << "AB" << "" << "added"
                                             << QStringList{"ＡＢ", "AB"} << none;
    QTest::addRow("add a name with a comma") << two << false << "add" << "な,つ" << "" << "refused" << two << none;
    QTest::addRow("add a name too long for a file") << two << false << "add" << QString(90, u'な') << "" << "not_saved" << two << none;
    QTest::addRow("add: score file cannot be made") << two << false << "add" << "なつ" << "k4なつ.dat" << "not_saved" << two << none;
    QTest::addRow("add: list cannot be rewritten") << two << false << "add" << "なつ" << list << "not_saved" << two << none;
    QTest::addRow("add over a lost learner's results") << two << true << "add" << "なつ" << "" << "added"
                                                       << QStringList{"あき", "ふゆ", "なつ"} << none;
    QTest::addRow("add over them, list cannot be rewritten") << two << true << "add" << "なつ" << list << "not_saved" << two << none;
    QTest::addRow("remove the middle") << QStringList{"あき", "ふゆ", "なつ"} << false << "remove" << "1" << "" << "true"
                                       << QStringList{"あき", "なつ"} << QStringList{"ふゆ"};
    QTest::addRow("remove the last one") << QStringList{"あき"} << false << "remove" << "0" << "" << "true" << none
                                         << QStringList{"あき"};
    QTest::addRow("remove: score file will not go") << two << false << "remove" << "0" << "k4あき.dat" << "false" << two << none;
    // the score file, moved aside first, comes back
    QTest::addRow("remove: answer record will not go") << two << false << "remove" << "0" << "k4あき.kot" << "false" << two << none;
    QTest::addRow("add: a lost learner's answers will not go") << two << true << "add" << "なつ" << "k4なつ.kot"
                                                               << "not_saved" << two << none;
    // a list that cannot be read is not merged with: nothing is deleted
    QTest::addRow("remove: list cannot be read") << two << false << "remove" << "0" << list << "false" << two << none;
    QTest::addRow("remove all: list cannot be read") << two << false << "remove_all" << "" << list << "false" << two << none;
    QTest::addRow("remove all") << two << false << "remove_all" << "" << "" << "true" << none << two;
    QTest::addRow("remove all of none") << none << false << "remove_all" << "" << "" << "true" << none << none;
    QTest::addRow("remove all: one file will not go") << QStringList{"あき", "ふゆ", "なつ"} << false << "remove_all" << ""
                                                      << "k4ふゆ.dat" << "false" << QStringList{"ふゆ"}
                                                      << QStringList{"あき", "なつ"};
    QTest::addRow("remove all: one answer record will not go") << QStringList{"あき", "ふゆ", "なつ"} << false
                                                               << "remove_all" << "" << "k4なつ.kot" << "false"
                                                               << QStringList{"なつ"} << QStringList{"あき", "ふゆ"};
}

void tst_learner_store::changes()
{
    QFETCH(QStringList, listed);
    QFETCH(bool, lost);
    QFETCH(QString, op);
    QFETCH(QString, arg);
    QFETCH(QString, blocked);
    QFETCH(QString, outcome);
    QFETCH(QStringList, names);
    QFETCH(QStringList, gone);
    test_program t;
    t.write_bytes(learner_list_file_name, list_bytes(listed));
    for (const QString& n : listed) {
        t.write_bytes(learner_score_file_name(n), results_of(n));
        plant_answers(t, n);
    }
    if (lost) {
        t.write_bytes(learner_score_file_name(arg), results_of(arg));
        t.write_bytes(learner_answer_file_name(arg), answers_of(arg));
        const answer_drill d = drill_of(arg, QStringLiteral("fedcba9876543210"));
        QCOMPARE(write_pending(t.path(learner_answer_file_name(arg)), d.id, pending_drill_bytes(d)), file_error::none);
    }
    t.write_bytes(shared_score_file_name, results_of("みんな"));
    t.write_bytes(shared_answer_file_name, answers_of("みんな"));

    learner_store store;
    QCOMPARE(store.read(t.folder()).names, listed);
    QCOMPARE(store.names(), listed);
    if (!blocked.isEmpty()) block(t, blocked);
    const auto before = contents(t);

    QString got;
    if (op == u"add") {
        const add_outcome a = store.add(t.folder(), arg);
        got = a == add_outcome::added       ? "added"
              : a == add_outcome::refused   ? "refused"
              : a == add_outcome::same_name ? "same_name"
                                            : "not_saved";
    } else if (op == u"remove") {
        got = store.remove(t.folder(), arg.toInt()) ? "true" : "false";
    } else {
        got = store.remove_all(t.folder()) ? "true" : "false";
    }
    QCOMPARE(got, outcome);
    QCOMPARE(store.names(), names);

    if (names == listed && gone.isEmpty()) {
        // nothing of a change that did not happen stays behind
        QCOMPARE(contents(t), before);
        return;
    }
    if (blocked != learner_list_file_name) {
        QCOMPARE(t.read_bytes(learner_list_file_name), list_bytes(names));
        learner_store again;
        QCOMPARE(again.read(t.folder()).names, names);
    }
    for (const QString& n : names) {
        if (learner_score_file_name(n) == blocked || learner_answer_file_name(n) == blocked || gone.contains(n))
            continue;
        QCOMPARE(t.read_bytes(learner_score_file_name(n)), !listed.contains(n) ? fresh : results_of(n));
        if (listed.contains(n)) {
            QCOMPARE(t.read_bytes(learner_answer_file_name(n)), answers_of(n));
            QCOMPARE(int(read_answers(t.path(learner_answer_file_name(n))).size()), 2);
            QCOMPARE(int(pending_rows_of(t.path(learner_score_file_name(n))).size()), 1);
        } else {
            // a new learner starts from nothing, whatever a lost one of the name left
            QVERIFY(!records_left(t, n));
        }
    }
    for (const QString& n : gone) {
        QCOMPARE(files_with(t, "k4" + n), QStringList());
        QVERIFY(!records_left(t, n));
    }
    // a lost learner's results and answers stay beside the new files, read by nobody
    if (lost) {
        QCOMPARE(t.read_bytes(learner_score_file_name(arg) + ".old"), results_of(arg));
        QCOMPARE(t.read_bytes(learner_answer_file_name(arg) + ".old"), answers_of(arg));
        QCOMPARE(files_with(t, learner_answer_file_name(arg) + ".").size(), 2);  // .old and the pending one + .old
    }
    QCOMPARE(t.read_bytes(shared_score_file_name), results_of("みんな"));
    QCOMPARE(t.read_bytes(shared_answer_file_name), answers_of("みんな"));
}

// Removing a learner changes the list and the learner's records. Whichever
// step fails, they agree afterwards: a learner still listed has their results
// and answers (those pending too), a learner gone has no file left but, where
// the files would not go, the ones aside.
void tst_learner_store::removal_step_fails_data()
{
    using step = learner_store::remove_step;
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<int>>("failing");
    QTest::addColumn<bool>("answers");     // the learners have answer records and pending files
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("aside_left");  // the removed files are left beside under other names
    QTest::addRow("the file cannot be moved aside") << false << QList<int>{int(step::move_aside)} << false << false << false;
    QTest::addRow("the list cannot be rewritten") << false << QList<int>{int(step::rewrite_list)} << false << false << false;
    QTest::addRow("the file cannot be deleted at the end") << false << QList<int>{int(step::delete_file)} << false << true << true;
    QTest::addRow("all: the list cannot be rewritten") << true << QList<int>{int(step::rewrite_list)} << false << false << false;
    QTest::addRow("all: files cannot be moved aside") << true << QList<int>{int(step::move_aside)} << false << false << false;
    QTest::addRow("with answers: removed") << false << QList<int>{} << true << true << false;
    QTest::addRow("with answers: the files cannot be moved aside") << false << QList<int>{int(step::move_aside)} << true << false << false;
    QTest::addRow("with answers: the list cannot be rewritten") << false << QList<int>{int(step::rewrite_list)} << true << false << false;
    QTest::addRow("with answers: the files cannot be deleted at the end") << false << QList<int>{int(step::delete_file)} << true << true << true;
    QTest::addRow("with answers, all: the list cannot be rewritten") << true << QList<int>{int(step::rewrite_list)} << true << false << false;
    QTest::addRow("with answers, all: removed") << true << QList<int>{} << true << true << false;
}

void tst_learner_store::removal_step_fails()
{
    QFETCH(bool, all);
    QFETCH(QList<int>, failing);
    QFETCH(bool, answers);
    QFETCH(bool, removed);
    QFETCH(bool, aside_left);
    const QStringList names{"あき", "ふゆ"};
    test_program t;
    t.write_bytes(learner_list_file_name, list_bytes(names));
    for (const QString& n : names) {
        t.write_bytes(learner_score_file_name(n), results_of(n));
        if (answers) plant_answers(t, n);
    }
    const auto before = contents(t);
    learner_store store;
    store.read(t.folder());
    store.refuse = [&](learner_store::remove_step s) { return failing.contains(int(s)); };
    const bool done = all ? store.remove_all(t.folder()) : store.remove(t.folder(), 0);
    QCOMPARE(done, removed);
    const QStringList left = removed ? (all ? QStringList() : QStringList{"ふゆ"}) : names;
    QCOMPARE(store.names(), left);
    QCOMPARE(t.read_bytes(learner_list_file_name), list_bytes(left));
    for (const QString& n : names) {
        QCOMPARE(t.read_bytes(learner_score_file_name(n)), left.contains(n) ? results_of(n) : QByteArray());
        if (!answers) continue;
        QCOMPARE(t.read_bytes(learner_answer_file_name(n)), left.contains(n) ? answers_of(n) : QByteArray());
        QCOMPARE(records_left(t, n), left.contains(n));
    }
    if (!removed) QCOMPARE(contents(t), before);
    const QStringList aside = files_with(t, ".removing-");
    // the score file; with answers also the answer record and the two pending files
    QCOMPARE(aside.size(), aside_left ? (answers ? 4 : 1) : 0);
    if (aside_left) {
        QVERIFY(aside.contains(learner_score_file_name("あき") + aside[0].mid(aside[0].indexOf(".removing-"))));
        QCOMPARE(t.read_bytes(learner_score_file_name("あき") + aside[0].mid(aside[0].indexOf(".removing-"))),
                 results_of("あき"));
    }
}

// Another program holds the list's lock and keeps it: the new learner is kept
// in a pending file, listed at once, and the next change puts it into the list.
void tst_learner_store::add_without_a_lock_is_kept()
{
    test_program t;
    t.write_bytes(learner_list_file_name, list_bytes({"あき"}));
    const QString list = t.path(learner_list_file_name);
    {
        QVERIFY(QDir(t.folder()).mkpath(learner_list_file_name + ".lock/inside"));
        learner_store s;
        s.read(t.folder());
        QCOMPARE(s.add(t.folder(), "なつ"), add_outcome::added);
        QCOMPARE(s.names(), (QStringList{"あき", "なつ"}));
        QCOMPARE(t.read_bytes(learner_list_file_name), list_bytes({"あき"}));
        QCOMPARE(t.read_bytes(learner_score_file_name("なつ")), fresh);
        QCOMPARE(int(pending_learners_of(list).size()), 1);
        learner_store other;
        QCOMPARE(other.read(t.folder()).names, QStringList{"あき"});
        QCOMPARE(other.names(), (QStringList{"あき", "なつ"}));
        QVERIFY(QDir(list + ".lock").removeRecursively());
    }
    learner_store s;
    s.read(t.folder());
    QCOMPARE(s.add(t.folder(), "ふゆ"), add_outcome::added);
    QCOMPARE(t.read_bytes(learner_list_file_name), list_bytes({"あき", "なつ", "ふゆ"}));
    QVERIFY(pending_learners_of(list).empty());
    // a learner still pending when removed: the pending file goes too, and the name stays out
    const QString id = new_pending_id();
    QCOMPARE(write_pending(list, id, pending_learner_bytes({id, "ふゆ"})), file_error::none);
    learner_store r;
    r.read(t.folder());
    QCOMPARE(r.names(), (QStringList{"あき", "なつ", "ふゆ"}));
    QVERIFY(r.remove(t.folder(), 2));
    QCOMPARE(t.read_bytes(learner_list_file_name), list_bytes({"あき", "なつ"}));
    QVERIFY(pending_learners_of(list).empty());
    QCOMPARE(learner_store().read(t.folder()).names, (QStringList{"あき", "なつ"}));
}

FUDEMARU_TEST_MAIN(tst_learner_store)
#include "tst_learner_store.moc"
