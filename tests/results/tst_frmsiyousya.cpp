/*
 * Checks the screen on which a learner is chosen, added or deleted, through its controls, the
 * shared state kojin and namae, and the files it leaves in the program folder. Option1 stands for
 * the shared mode, Option2 for a name from List1 and Option3 for a new name typed in Text1;
 * Command2 or the menu then decides and closes the screen. add_learners prepares a list and score
 * files, and list_bytes and files say what the folder should hold afterwards. Tests about deciding
 * or about refused writes keep the list in memory, while the others compare real files. In each
 * test Form_Load runs before the controls are used, because it reads the list and resets the
 * earlier choice.
 */
#include "platform/fault_notice.h"
#include "results/frmsiyousya.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// Builds the list file as the screen writes it: the count with a blank on either side, then one
// unquoted name per line. Two names start with " 2 " and an empty list is " 0 ", unlike the bare
// count of a saved score record.
QByteArray list_bytes(const QStringList& names)
{
    QByteArray b = " " + QByteArray::number(names.size()) + " \r\n";
    for (const QString& n : names) b += sjis(n) + "\r\n";
    return b;
}

// The learner's name becomes part of a file name, "たろう" giving "k4たろう.dat". Names a file name
// cannot hold therefore have to be refused.
QString score_name(const QString& learner) { return "k4" + learner + ".dat"; }

// a program folder with these learners, each with a score file holding its own bytes
void add_learners(test_program& t, const QStringList& names)
{
    // An empty list of names still writes a file, with the count 0, which is a different starting
    // point from having no list file.
    t.write_bytes("k4siyou.dat", list_bytes(names));
    for (const QString& n : names) t.write_bytes(score_name(n), "1\r\n\"" + sjis(n) + "\"\r\n");
}

// Sorted, so that two listings can be compared whatever order the folder returns them in. An
// expected list has to be in the same order.
QStringList files(const test_program& t)
{
    QStringList l = QDir(t.folder()).entryList(QDir::Files);
    l.sort();
    return l;
}

// Tells whether a control was hidden explicitly. isVisible() would be false for everything on a
// screen that is loaded but not shown, which is how the opening states are checked.
bool shown(QWidget* w) { return !w->isHidden(); }
}

// The screen is built anew in each test with its own folder, so the slots do not depend on one
// another or on their order. Those ending in _data supply the rows for the slot of the same name.
class tst_frmsiyousya : public QObject {
    Q_OBJECT
private slots:
    void opening_states_data();
    void opening_states();
    void adds_a_learner_data();
    void adds_a_learner();
    void refuses_names_data();
    void refuses_names();
    void deletes_one_and_selects_the_last();
    void deleting_the_last_learner_goes_to_the_shared_mode();
    void deletes_all();
    void decides_and_closes_by_mode();
    void refused_changes_are_told();
    void a_comma_in_an_old_list_splits_the_name();
    void a_damaged_list_and_a_lost_learners_results_are_kept();
};

void tst_frmsiyousya::opening_states_data()
{
    QTest::addColumn<QStringList>("names");
    // This row and the next have the same names but different folders. The test tells them apart
    // by this tag, so renaming it would turn both into the case with an empty list file.
    QTest::addRow("no list file") << QStringList{};
    QTest::addRow("empty list") << QStringList{};
    QTest::addRow("two learners") << QStringList{"たろう", "はなこ"};
}

void tst_frmsiyousya::opening_states()
{
    QFETCH(QStringList, names);
    test_program t;
    if (QString(QTest::currentDataTag()) != "no list file") add_learners(t, names);
    // an earlier visit chose someone: opening forgets it
    t.st.kojin = true;
    // A name that is on neither list, so a choice left over from before cannot pass for one made
    // by this opening.
    t.st.namae = "じろう";
    frmsiyousya f(t.app);
    f.Form_Load();
    const bool some = !names.isEmpty();
    QCOMPARE(f.windowTitle(), QStringLiteral("学習者を決めよう"));
    QCOMPARE(control<QWidget>(f, "client")->size(), QSize(456, 246));
    // Without learners the screen opens in the shared mode and hides what needs a list; with
    // learners it opens on the list. `some` is the expected value for every control that differs
    // between the two.
    QCOMPARE(control<QPushButton>(f, "Option1")->isChecked(), !some);
    QCOMPARE(control<QPushButton>(f, "Option2")->isChecked(), some);
    QCOMPARE(shown(control<QListWidget>(f, "List1")), some);
    QVERIFY(!shown(control<QLineEdit>(f, "Text1")));
    QCOMPARE(shown(control<QPushButton>(f, "Option2")), some);
    QCOMPARE(shown(control<QPushButton>(f, "cmddel")), some);
    QCOMPARE(control<QPushButton>(f, "cmddel")->isEnabled(), some);
    QCOMPARE(control<QAction>(f, "mnuallclear")->isEnabled(), some);
    // Ready in both cases, because opening has already made a choice: the shared mode, or the
    // first name on the list.
    QVERIFY(control<QPushButton>(f, "Command2")->isEnabled());
    QCOMPARE(f.sentaku, int16_t(some ? 1 : 0));
    QCOMPARE(t.st.kojin, some);
    QCOMPARE(t.st.namae, QString());
    QCOMPARE(control<QListWidget>(f, "List1")->count(), names.size());
    if (some) {
        // The current row and the selection are separate in a list widget. Both are checked
        // because deciding needs a selected name and not just a current row.
        QCOMPARE(control<QListWidget>(f, "List1")->currentRow(), 0);
        QCOMPARE(control<QListWidget>(f, "List1")->selectedItems().size(), 1);
    }
    // centred on the 1024 x 768 display
    QCOMPARE(f.pos(), QPoint((1024 - f.width()) / 2, (768 - f.height()) / 2));
}

void tst_frmsiyousya::adds_a_learner_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addRow("the first learner") << QStringList{} << "たろう";
    QTest::addRow("at the end of the list") << QStringList{"たろう", "はなこ"} << "じろう";
    // Names are compared exactly. Case, character width and a trailing blank each make a different
    // learner, as this row and the next two show.
    QTest::addRow("case differs") << QStringList{"taro"} << "Taro";
    QTest::addRow("full width differs") << QStringList{"taro"} << "ｔａｒｏ";
    QTest::addRow("trailing blank comes back") << QStringList{"taro"} << "taro ";
    // A full-width space may stand first, while an ordinary blank in that place is refused.
    QTest::addRow("ideographic space first") << QStringList{} << "　はな";
}

void tst_frmsiyousya::adds_a_learner()
{
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    test_program t;
    if (!before.isEmpty()) add_learners(t, before);
    // The score file of a learner already listed is kept for comparison, to show that adding
    // someone else does not touch it.
    const QByteArray old_score = before.isEmpty() ? QByteArray() : t.read_bytes(score_name(before.front()));
    frmsiyousya f(t.app);
    f.Form_Load();
    f.show();
    QSignalSpy closed(&f, &QDialog::finished);
    QTest::mouseClick(control<QPushButton>(f, "Option3"), Qt::LeftButton);
    QVERIFY(shown(control<QLineEdit>(f, "Text1")));
    // Choosing a new learner closes both ways on: there is no name to decide with yet, and no
    // listed name to delete.
    QVERIFY(!control<QPushButton>(f, "Command2")->isEnabled());
    QVERIFY(!control<QPushButton>(f, "cmddel")->isEnabled());
    // a name typed and taken back: 決定 stays ready and does nothing on the empty box
    control<QLineEdit>(f, "Text1")->setText(QStringLiteral("あ"));
    control<QLineEdit>(f, "Text1")->clear();
    QVERIFY(control<QPushButton>(f, "Command2")->isEnabled());
    QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);
    QCOMPARE(closed.size(), 0);
    QVERIFY(t.ask.shown.empty());
    // When the test starts without learners there is no list file at all, and an empty decision
    // must not create one. Otherwise the old list has to be unchanged.
    QVERIFY(!QFile::exists(t.path("k4siyou.dat")) || t.read_bytes("k4siyou.dat") == list_bytes(before));
    control<QLineEdit>(f, "Text1")->setText(name);
    QVERIFY(control<QPushButton>(f, "Command2")->isEnabled());
    QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);

    QCOMPARE(closed.size(), 1);
    QVERIFY(t.ask.shown.empty());
    QVERIFY(t.st.kojin);
    QCOMPARE(t.st.namae, name);
    // The new name goes to the end of the list, and its own empty score record is made in the same
    // step. The shared record is not created.
    QCOMPARE(t.read_bytes("k4siyou.dat"), list_bytes(before + QStringList{name}));
    QCOMPARE(t.read_bytes(score_name(name)), QByteArray(" 0 \r\n"));
    if (!before.isEmpty()) QCOMPARE(t.read_bytes(score_name(before.front())), old_score);
    QVERIFY(!QFile::exists(t.path("minnade.dat")));
}

void tst_frmsiyousya::refuses_names_data()
{
    QTest::addColumn<QString>("name");
    // Also selects what the test expects of the box: the duplicate message goes with a cleared
    // box, while after any other refusal the typed text stays.
    QTest::addColumn<QString>("told");  // the box the screen shows; empty: none
    const QString same = QStringLiteral("同じ名前はだめです。");
    QTest::addRow("listed already") << "たろう" << same;
    // One row per character. Those below 32 get a description as their tag because they cannot be
    // printed in it.
    for (const char* c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|", "\t", "\x01"})
        QTest::addRow("holds %s", c[0] < 32 ? "a control character" : c) << QString("た%1ろう").arg(c) << QString();
    // The list reader splits a line at a comma, so this name would come back as two learners.
    QTest::addRow("comma") << "た,ろう" << QString();
    QTest::addRow("leading blank") << " たろう" << QString();
    QTest::addRow("leading double quote") << "\"たろう" << QString();
    // The files are written in the Japanese code page, which has no emoji, so the name could not
    // be read back as it was typed.
    QTest::addRow("no room in the code page") << QString::fromUtf8("た😀") << QString();
    QTest::addRow("wave dash comes back as another") << QString::fromUtf8("た〜ろう") << QString();
    // its score file cannot be made: refused like any other write the folder refuses
    QTest::addRow("too long for a file name") << QString(90, QChar(u'あ')) << QStringLiteral("なまえを　ほぞんできませんでした。");
}

void tst_frmsiyousya::refuses_names()
{
    QFETCH(QString, name);
    QFETCH(QString, told);
    // The duplicate is the one refusal that empties the box, so it is told apart here from the
    // failed write, which also shows a message.
    const bool duplicate = told == QStringLiteral("同じ名前はだめです。");
    test_program t;
    add_learners(t, {"たろう", "はなこ"});
    const QStringList files_before = files(t);
    const QByteArray list_before = t.read_bytes("k4siyou.dat");
    frmsiyousya f(t.app);
    f.Form_Load();
    f.show();
    QSignalSpy closed(&f, &QDialog::finished);
    QTest::mouseClick(control<QPushButton>(f, "Option3"), Qt::LeftButton);
    control<QLineEdit>(f, "Text1")->setText(name);
    QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);

    QCOMPARE(closed.size(), 0);
    QVERIFY(f.isVisible());
    // No refused name may leave a trace: no score file without a list entry, no list entry without
    // a score file, and no temporary file.
    QCOMPARE(files(t), files_before);
    QCOMPARE(t.read_bytes("k4siyou.dat"), list_before);
    QCOMPARE(t.read_bytes(score_name("たろう")), QByteArray("1\r\n\"") + sjis("たろう") + "\"\r\n");
    QCOMPARE(control<QListWidget>(f, "List1")->count(), 2);
    QCOMPARE(t.st.namae, QString());
    if (duplicate) {
        QCOMPARE(t.ask.texts(), QStringList{"同じ名前はだめです。"});
        QCOMPARE(t.ask.shown[0].title, QStringLiteral("名前を変える。"));
        QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QString());
        // The cleared box also takes the decide button back to its first state, unlike clearing by
        // hand, which leaves the button ready.
        QVERIFY(!control<QPushButton>(f, "Command2")->isEnabled());
    } else {
        QCOMPARE(t.ask.texts(), told.isEmpty() ? QStringList() : QStringList{told});
        if (!told.isEmpty()) QCOMPARE(t.ask.shown[0].title, QStringLiteral("ふでまる"));
        QCOMPARE(control<QLineEdit>(f, "Text1")->text(), name);
    }
    // mending the name then goes through, Enter deciding like the button
    control<QLineEdit>(f, "Text1")->setText("さぶろう");
    // Goes through after each kind of refusal, so a refusal does not leave the screen stuck. The
    // new name lands third, right after the two that were there.
    QTest::keyClick(control<QLineEdit>(f, "Text1"), Qt::Key_Return);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(t.read_bytes("k4siyou.dat"), list_bytes({"たろう", "はなこ", "さぶろう"}));
}

void tst_frmsiyousya::deletes_one_and_selects_the_last()
{
    // Each answer gets a folder of its own, since the yes pass changes the files the no pass
    // expects to find whole.
    for (const answer a : {answer::no, answer::yes}) {
        test_program t;
        add_learners(t, {"あき", "ふゆ", "なつ", "はる"});
        // The shared record lies beside the learners' files and must survive a deletion.
        t.write_bytes("minnade.dat", "0\r\n");
        frmsiyousya f(t.app);
        f.Form_Load();
        f.show();
        // Row 1 is "ふゆ", with neighbours on both sides, so selecting the next name and selecting
        // the last one give different rows.
        control<QListWidget>(f, "List1")->setCurrentRow(1);
        QVERIFY(control<QPushButton>(f, "cmddel")->isEnabled());
        t.ask.script = {a};
        QTest::mouseClick(control<QPushButton>(f, "cmddel"), Qt::LeftButton);
        QCOMPARE(t.ask.texts(), QStringList{"消していいですか。"});
        QCOMPARE(t.ask.shown[0].title, QStringLiteral("学習者の削除"));
        QCOMPARE(t.ask.shown[0].kind, buttons::yes_no);
        if (a == answer::no) {
            QCOMPARE(t.read_bytes("k4siyou.dat"), list_bytes({"あき", "ふゆ", "なつ", "はる"}));
            QVERIFY(QFile::exists(t.path(score_name("ふゆ"))));
            QCOMPARE(control<QListWidget>(f, "List1")->count(), 4);
            continue;
        }
        QCOMPARE(t.read_bytes("k4siyou.dat"), list_bytes({"あき", "なつ", "はる"}));
        QStringList left{score_name("あき"), score_name("なつ"), score_name("はる"), "k4siyou.dat", "minnade.dat"};
        // files() sorts its answer, so the expected names are put in the same order.
        left.sort();
        QCOMPARE(files(t), left);
        QCOMPARE(t.read_bytes("minnade.dat"), QByteArray("0\r\n"));
        // the last name, not the neighbour
        QCOMPARE(control<QListWidget>(f, "List1")->currentRow(), 2);
        QCOMPARE(control<QListWidget>(f, "List1")->selectedItems().front()->text(), QStringLiteral("はる"));
        QVERIFY(f.isVisible());
        // a score file already gone does not stop the removal
        QFile::remove(t.path(score_name("はる")));
        // "はる" is still selected from the first deletion, so no row is picked here. Its score file
        // is gone, and the name must leave the list all the same.
        t.ask.script = {answer::yes};
        QTest::mouseClick(control<QPushButton>(f, "cmddel"), Qt::LeftButton);
        QCOMPARE(t.read_bytes("k4siyou.dat"), list_bytes({"あき", "なつ"}));
    }
}

void tst_frmsiyousya::deleting_the_last_learner_goes_to_the_shared_mode()
{
    test_program t;
    add_learners(t, {"たろう"});
    frmsiyousya f(t.app);
    f.Form_Load();
    f.show();
    t.ask.script = {answer::yes};
    QTest::mouseClick(control<QPushButton>(f, "cmddel"), Qt::LeftButton);
    // The list file stays behind with a count of 0; it is not deleted along with the last learner.
    QCOMPARE(t.read_bytes("k4siyou.dat"), QByteArray(" 0 \r\n"));
    QVERIFY(!QFile::exists(t.path(score_name("たろう"))));
    QVERIFY(!shown(control<QListWidget>(f, "List1")));
    QVERIFY(control<QPushButton>(f, "Option1")->isChecked());
    QVERIFY(!shown(control<QPushButton>(f, "Option2")));
    // Here the delete button remains on screen but disabled, whereas a screen opened without
    // learners hides it.
    QVERIFY(shown(control<QPushButton>(f, "cmddel")));
    QVERIFY(!control<QPushButton>(f, "cmddel")->isEnabled());
    // The menu entry also stays enabled after a single deletion, so it can be chosen on an empty
    // list. The steps below check that case.
    QVERIFY(control<QAction>(f, "mnuallclear")->isEnabled());
    QCOMPARE(t.st.kojin, false);
    QCOMPARE(f.sentaku, int16_t(0));
    // deleting all now writes the empty list and deletes nothing
    t.write_bytes("other.dat", "x");
    t.ask.script = {answer::yes};
    control<QAction>(f, "mnuallclear")->trigger();
    QCOMPARE(t.read_bytes("k4siyou.dat"), QByteArray(" 0 \r\n"));
    // The unrelated file is still there: deleting all goes by the names on the list, and the list
    // is now empty.
    QCOMPARE(files(t), (QStringList{"k4siyou.dat", "other.dat"}));
}

void tst_frmsiyousya::deletes_all()
{
    for (const answer a : {answer::no, answer::yes}) {
        test_program t;
        add_learners(t, {"あき", "ふゆ", "なつ"});
        t.write_bytes("minnade.dat", "1\r\n\"\"\r\n");
        frmsiyousya f(t.app);
        f.Form_Load();
        f.show();
        t.ask.script = {a};
        control<QAction>(f, "mnuallclear")->trigger();
        QCOMPARE(t.ask.texts(), QStringList{"消していいですか。"});
        QCOMPARE(t.ask.shown[0].title, QStringLiteral("学習者をすべて削除"));
        if (a == answer::no) {
            // Three score files, the list and the shared record make five, so a refused question
            // has removed nothing.
            QCOMPARE(files(t).size(), 5);
            QCOMPARE(t.read_bytes("k4siyou.dat"), list_bytes({"あき", "ふゆ", "なつ"}));
            continue;
        }
        // With yes, the three score files go, the list is written again as empty and the shared
        // record stays as it was.
        QCOMPARE(files(t), (QStringList{"k4siyou.dat", "minnade.dat"}));
        QCOMPARE(t.read_bytes("k4siyou.dat"), QByteArray(" 0 \r\n"));
        QCOMPARE(t.read_bytes("minnade.dat"), QByteArray("1\r\n\"\"\r\n"));
        QCOMPARE(control<QListWidget>(f, "List1")->count(), 0);
        QVERIFY(!shown(control<QListWidget>(f, "List1")));
        QVERIFY(!shown(control<QPushButton>(f, "Option2")));
        QVERIFY(control<QPushButton>(f, "Option1")->isChecked());
        QVERIFY(!control<QAction>(f, "mnuallclear")->isEnabled());
        QVERIFY(!t.st.kojin);
    }
}

void tst_frmsiyousya::decides_and_closes_by_mode()
{
    // how the screen decides, not what a file holds
    test_program t;
    // The list is kept by the in-memory store and not in the folder, so the check near the end can
    // require that deciding wrote no file.
    t.keep_in_memory();
    t.memory.learner_list.listed = QStringList{"たろう", "はなこ"};
    {
        // a listed learner
        frmsiyousya f(t.app);
        f.Form_Load();
        f.show();
        control<QListWidget>(f, "List1")->setCurrentRow(1);
        // The menu entry decides just as Command2 does. Row 1 of the list is "はなこ", and that name
        // goes into the shared state.
        control<QAction>(f, "mnugakusyu")->trigger();
        QVERIFY(!f.isVisible());
        QVERIFY(t.st.kojin);
        QCOMPARE(t.st.namae, QStringLiteral("はなこ"));
    }
    {
        // no name selected: nothing happens
        frmsiyousya f(t.app);
        f.Form_Load();
        f.show();
        control<QListWidget>(f, "List1")->clearSelection();
        QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);
        QVERIFY(f.isVisible());
        // Empty although the block before chose "はなこ": Form_Load cleared the name, and a decision
        // without a selected name sets none.
        QCOMPARE(t.st.namae, QString());
        // a new learner with an empty text: nothing happens either
        QTest::mouseClick(control<QPushButton>(f, "Option3"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QString());
        control<QAction>(f, "mnugakusyu")->trigger();
        QVERIFY(f.isVisible());
        // the close box without deciding leaves the shared mode
        QVERIFY(t.st.kojin);
        f.close();
        QVERIFY(!f.isVisible());
        QVERIFY(!t.st.kojin);
        QCOMPARE(t.st.namae, QString());
    }
    {
        // everyone
        t.st.kojin = true;
        t.st.namae = "たろう";
        frmsiyousya f(t.app);
        f.Form_Load();
        f.show();
        QTest::mouseClick(control<QPushButton>(f, "Option1"), Qt::LeftButton);
        QVERIFY(!shown(control<QListWidget>(f, "List1")));
        QVERIFY(!control<QPushButton>(f, "cmddel")->isEnabled());
        QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY(!t.st.kojin);
        QCOMPARE(t.st.namae, QString());
    }
    // None of the decisions above changed the list, whether they named a learner, did nothing or
    // took the shared mode.
    QCOMPARE(t.memory.learner_list.listed, (QStringList{"たろう", "はなこ"}));
    QVERIFY(QDir(t.folder()).entryList(QDir::Files).isEmpty());
    {
        frmsiyousya f(t.app);
        f.Form_Load();
        control<QAction>(f, "mnuend")->trigger();
        // Leaving the program goes through the navigation object, whose fake records the call, so
        // the test itself is not ended.
        QCOMPARE(t.nav.calls, QStringList{"end"});
    }
}

// A list that cannot be written: the pupil is told, and the screen shows the
// list as it is kept.
void tst_frmsiyousya::refused_changes_are_told()
{
    test_program t;
    t.keep_in_memory();
    t.memory.learner_list.listed = QStringList{"たろう", "はなこ"};
    // The names above remain readable and writes are refused, so the screen opens normally and
    // fails only when it has to save.
    t.memory.learner_list.refuse_writes = true;
    frmsiyousya f(t.app);
    f.Form_Load();
    f.show();
    QTest::mouseClick(control<QPushButton>(f, "Option3"), Qt::LeftButton);
    control<QLineEdit>(f, "Text1")->setText(QStringLiteral("さぶろう"));
    QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);
    // The screen stays open after the failed save, so the pupil can go back to the list and choose
    // another way.
    QVERIFY(f.isVisible());
    QCOMPARE(t.ask.texts(), QStringList{fault_text(fault_notice::learner_not_saved)});

    QTest::mouseClick(control<QPushButton>(f, "Option2"), Qt::LeftButton);
    control<QListWidget>(f, "List1")->setCurrentRow(0);
    t.ask.script = {answer::yes};
    QTest::mouseClick(control<QPushButton>(f, "cmddel"), Qt::LeftButton);
    // last() because the message of the failed addition and the question about deleting come
    // before it.
    QCOMPARE(t.ask.texts().last(), fault_text(fault_notice::learner_not_removed));
    // The pupil said yes, but the name must stay on screen as long as it is still in the store.
    QCOMPARE(control<QListWidget>(f, "List1")->count(), 2);
    QCOMPARE(t.memory.learner_list.listed, (QStringList{"たろう", "はなこ"}));
}

void tst_frmsiyousya::a_comma_in_an_old_list_splits_the_name()
{
    // a list written before names with commas were refused
    test_program t;
    t.write_bytes("k4siyou.dat", sjis(" 2 \r\nた,ろう\r\nはなこ\r\n"));
    frmsiyousya f(t.app);
    f.Form_Load();
    // The count of 2 is used up by the two halves of the first line, so "はなこ" on the next line is
    // not reached.
    QCOMPARE(control<QListWidget>(f, "List1")->count(), 2);
    QCOMPARE(control<QListWidget>(f, "List1")->item(0)->text(), QStringLiteral("た"));
    QCOMPARE(control<QListWidget>(f, "List1")->item(1)->text(), QStringLiteral("ろう"));
}

void tst_frmsiyousya::a_damaged_list_and_a_lost_learners_results_are_kept()
{
    test_program t;
    // the count promises three names, the file holds two
    const QByteArray damaged = sjis(" 3 \r\nたろう\r\nはなこ\r\n");
    // Reading such a list yields the two names that are there. Its bytes have to be kept before
    // the next save replaces them with a list that agrees with its count.
    t.write_bytes("k4siyou.dat", damaged);
    // results of a learner the list no longer holds
    const QByteArray lost = "1\r\n\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n\"e\"\r\n";
    // A complete record with one result of five fields. Adding a learner of this name would
    // overwrite it, so it has to be set aside.
    t.write_bytes(score_name("じろう"), lost);
    // a fresh empty record of that name is simply replaced
    t.write_bytes(score_name("ごろう"), " 0 \r\n");
    frmsiyousya f(t.app);
    f.Form_Load();
    QCOMPARE(control<QListWidget>(f, "List1")->count(), 2);
    f.show();
    QTest::mouseClick(control<QPushButton>(f, "Option3"), Qt::LeftButton);
    control<QLineEdit>(f, "Text1")->setText("じろう");
    QTest::mouseClick(control<QPushButton>(f, "Command2"), Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QCOMPARE(t.read_bytes("k4siyou.dat.damaged"), damaged);
    QCOMPARE(t.read_bytes("k4siyou.dat"), list_bytes({"たろう", "はなこ", "じろう"}));
    // The learner starts with an empty record, while the earlier results are kept under the same
    // file name with ".old" added.
    QCOMPARE(t.read_bytes(score_name("じろう")), QByteArray(" 0 \r\n"));
    QCOMPARE(t.read_bytes(score_name("じろう") + ".old"), lost);

    frmsiyousya g(t.app);
    g.Form_Load();
    g.show();
    QTest::mouseClick(control<QPushButton>(g, "Option3"), Qt::LeftButton);
    control<QLineEdit>(g, "Text1")->setText("ごろう");
    QTest::mouseClick(control<QPushButton>(g, "Command2"), Qt::LeftButton);
    // The earlier record of this name held no results, so there was nothing to set aside. The copy
    // depends on the content and not on the file being there.
    QVERIFY(!QFile::exists(t.path(score_name("ごろう") + ".old")));
    // the list is sound now: no second copy
    QVERIFY(!QFile::exists(t.path("k4siyou.dat.damaged2")));
    QCOMPARE(t.read_bytes("k4siyou.dat"), list_bytes({"たろう", "はなこ", "じろう", "ごろう"}));
}

FUDEMARU_TEST_MAIN(tst_frmsiyousya)
#include "tst_frmsiyousya.moc"
