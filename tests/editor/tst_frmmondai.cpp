/*
 * Drives the problem editor through its real boxes, buttons and menu actions, with fakes answering
 * the dialogs, messages and navigation. After a step the tests compare the boxes, the labels and
 * the ten problem slots in the shared state. Boxes and slots are checked apart because typed text
 * stays in the boxes until a step such as Next, Back or Save stores it. The state's mondai_su is
 * the index of the last problem, one less than the total on the label, so a full set has 9. The
 * list of ten problems serves both as input and, through set_bytes, as the expected file.
 */
#include "editor/frmmondai.h"
#include "support/fakes.h"
#include "support/controls.h"
#include "support/test_main.h"

#include <QAction>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

namespace {

// The numbers are strings too, because they are typed into boxes: an empty box and a box holding 0
// can then be told apart.
struct typed_problem {
    // iti counts from 1 and mojisu is a number of kana. たかいやま with 4 and 2 marks やま, the part that
    // becomes 山.
    QString mondai, kotae, iti, mojisu;
};

// The ten problems of tests/data/editor_ten.ka4.
const QList<typed_problem> ten = {
    {"かわであそぶ", "川", "1", "2"}, {"たかいやま", "山", "4", "2"},   {"あめがふる", "雨", "1", "2"},
    {"きれいなはな", "花", "5", "2"}, {"あおいそら", "空", "4", "2"},   {"うみでおよぐ", "海", "1", "2"},
    {"ふかいもり", "森", "4", "2"},   {"むしをとる", "虫", "1", "2"},   {"いしをなげる", "石", "1", "2"},
    {"たけがのびる", "竹", "1", "2"},
};

// Builds the expected file independently of the editor: a count line, then one line for each
// problem with two quoted strings and two bare numbers. The first of the ten gives
// "かわであそぶ","川",1,2. Empty number text goes through toInt and comes out as 0.
QByteArray set_bytes(const QList<typed_problem>& ps)
{
    // The first line holds the index of the last problem, not the total: ten problems give 9 and a
    // single one gives 0.
    QString s = QString::number(ps.size() - 1) + "\r\n";
    for (const typed_problem& p : ps)
        s += '"' + p.mondai + "\",\"" + p.kotae + "\"," + QString::number(p.iti.toInt()) + ',' +
             QString::number(p.mojisu.toInt()) + "\r\n";
    return sjis(s);
}

// Typing as an input method delivers it: committed text at the cursor.
void type_into(QWidget* box, const QString& text)
{
    // The event goes straight to the box and is handled before sendEvent returns, so neither focus
    // nor a shown window is needed. The whole text arrives as one commit, which lets a test offer
    // too many characters or a line break at once.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(box, &e);
}

// Typing inserts at the cursor and a full box refuses more, so the old text has to go first. The
// cast that does not match gives null and its line is skipped. Empty text leaves the box empty.
void clear_and_type(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->clear();
    type_into(box, text);
}

// Replaces the content of all four boxes but presses nothing, so the slot keeps its old values
// until the test moves on or saves.
void type_problem(frmmondai& f, const typed_problem& p)
{
    clear_and_type(control<QPlainTextEdit>(f, "Text1"), p.mondai);
    clear_and_type(control<QLineEdit>(f, "Text2"), p.kotae);
    clear_and_type(control<QLineEdit>(f, "Text3"), p.iti);
    clear_and_type(control<QLineEdit>(f, "Text4"), p.mojisu);
}

// A default boxes{} is four empty strings, which the tests use to mean that nothing is shown.
struct boxes {
    QString t1, t2, t3, t4;
    bool operator==(const boxes& o) const { return t1 == o.t1 && t2 == o.t2 && t3 == o.t3 && t4 == o.t4; }
};

// Reads what the teacher would see, without touching the slots. Text1 is a plain text edit and the
// other three are line edits, hence the different getters.
boxes shown(const frmmondai& f)
{
    return {control<QPlainTextEdit>(f, "Text1")->toPlainText(), control<QLineEdit>(f, "Text2")->text(), control<QLineEdit>(f, "Text3")->text(), control<QLineEdit>(f, "Text4")->text()};
}

// Gives a failed comparison all four boxes in one string. QTest::toString allocates the result,
// and QtTest frees it after printing.
char* text_of(const boxes& b)
{
    return QTest::toString(QStringList{b.t1, b.t2, b.t3, b.t4}.join(u'|'));
}

// Reads a slot back in the form the problems are typed in. A number that was never set comes out
// as "0", not as empty text, so compare it with care against typed values. The index is not
// checked and must be 0 to 9.
typed_problem slot(const mkanji2& st, int i)
{
    return {st.problems[i].mondai, st.problems[i].kotae, QString::number(st.problems[i].iti), QString::number(st.problems[i].mojisu)};
}

// Numbers count as well as text: a slot whose strings were cleared but whose iti is still 3 is not
// empty.
bool slot_empty(const mkanji2& st, int i)
{
    return st.problems[i].mondai.isEmpty() && st.problems[i].kotae.isEmpty() && st.problems[i].iti == 0 && st.problems[i].mojisu == 0;
}

// Sends a press and a release to the middle of the button. They are delivered before the call
// returns, so a test can read the result on its next line.
void click(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// One editor on fakes, opened as the cover screen opens it.
struct editor {
    // Must stay above the form, which is built from t.app: members are constructed in this order
    // and destroyed in reverse, so the form goes first.
    test_program t;
    frmmondai f{t.app};
    editor()
    {
        // The problem folder is kept apart from the program folder, so that a test can tell which
        // of the two a file dialog started in.
        QDir(t.folder()).mkdir("sets");
        t.st.hozon_basyo = t.path("sets");
        // Loads the form without showing it. Tests that look at focus or visibility call show()
        // themselves.
        f.Form_Load();
    }
    // Copies the fixture into the test's own folder and presses Load. The answer is set before the
    // click because the dialog is asked during it, and it stays set for later loads. Success is
    // not checked here.
    void load(const QString& fixture)
    {
        t.add_fixture(fixture);
        t.dlg.open_answer = t.path(fixture);
        click(control<QPushButton>(f, "cmdyomikomu"));
    }
    // types all ten, with Next after each of the first nine
    void type_ten()
    {
        // Stops with the tenth problem in the boxes but not yet in its slot, since Next is not
        // pressed after it.
        for (int i = 0; i < 10; ++i) {
            type_problem(f, ten[i]);
            if (i < 9) click(control<QPushButton>(f, "cmdtugi"));
        }
    }
};

}

namespace QTest {
// Has to come before the first QCOMPARE on boxes: a specialization declared after the general
// template was already used for the type is ill-formed.
template <> char* toString(const boxes& b) { return text_of(b); }
}

// QtTest runs a function ending in _data first and then calls the test of the same name once for
// each row. Every test builds its form and state as locals, so rows and tests do not affect each
// other and may be reordered.
class tst_frmmondai : public QObject {
    Q_OBJECT
private slots:
    void opens_empty();
    void controls_and_menus();
    void ten_problems_typed_and_saved();
    void enter_in_any_box_is_next_data();
    void enter_in_any_box_is_next();
    void save_needs_ten_data();
    void save_needs_ten();
    void cancelled_save_empties_all_the_same();
    void failed_save_keeps_problems_and_says_so();
    void next_on_tenth_only_relabels();
    void back_stores_the_problem_shown();
    void going_back_and_forth_loses_nothing();
    void delete_in_loaded_set_data();
    void delete_in_loaded_set();
    void delete_only_problem();
    void numbers_from_boxes_data();
    void numbers_from_boxes();
    void box_limits_data();
    void box_limits();
    void next_shows_numbers_a_slot_holds();
    void kam_file_loads();
    void broken_file_leaves_editor_data();
    void broken_file_leaves_editor();
    void from_the_beginning();
    void loaded_set_saves_same_bytes();
    void leaving();
};

void tst_frmmondai::opens_empty()
{
    test_program t;
    // leftovers of an earlier visit
    t.st.mondai_su = 6;
    // Dirties all ten slots before the form exists, so the emptiness checked below must come from
    // opening the form and not from a new state.
    for (problem& p : t.st.problems) {
        p.iti = 3;
        p.mojisu = 2;
    }
    t.st.problems[4].mondai = "のこり";
    frmmondai f(t.app);
    f.Form_Load();
    QCOMPARE(f.windowTitle(), QString("問題を作る"));
    QCOMPARE(t.st.mondai_su, int16_t(0));
    for (int i = 0; i < 10; ++i) QVERIFY(slot_empty(t.st, i));
    // The spelling of this label tells which step wrote it: 第１問 with a full-width digit on
    // opening, 第1問 after a load, 第 1 問 with spaces after moving or starting over, and 第10問 when
    // Next is pressed on the tenth.
    QCOMPARE(control<QLabel>(f, "Label1")->text(), QString("第１問"));
    QCOMPARE(control<QLabel>(f, "Label2")->text(), QString());
    QCOMPARE(shown(f), (boxes{}));
    QCOMPARE(f.current_slot(), int16_t(0));
    QVERIFY(!f.loaded_from_file());
    // centred on the 1024 x 768 display, small and fixed
    QCOMPARE(f.x(), (1024 - f.width()) / 2);
    QCOMPARE(f.y(), (768 - f.height()) / 2);
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY(!(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // every control lies inside the client area
    for (QWidget* w : f.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(f.centralWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
}

void tst_frmmondai::controls_and_menus()
{
    test_program t;
    frmmondai f(t.app);
    f.Form_Load();
    // Positions are relative to the parent widget. An empty tip is checked too, so a tooltip added
    // to a label would fail the test.
    struct place { const char* name; QRect rect; const char* tip; };
    const place places[] = {
        {"Label1", {16, 8, 121, 25}, ""},
        {"Label2", {144, 0, 153, 33}, ""},
        {"cmdyomikomu", {368, 0, 89, 33}, "今まで作った問題をよみこみます。"},
        {"Label3", {8, 56, 417, 25}, ""},
        {"Text1", {8, 80, 457, 49}, ""},
        {"Label4", {0, 152, 153, 25}, ""},
        {"Text2", {152, 136, 89, 49}, ""},
        {"Label5", {256, 152, 57, 33}, ""},
        {"Text3", {304, 144, 33, 33}, "答えが前から何文字めかを書く"},
        {"Label6", {368, 152, 57, 33}, ""},
        {"Text4", {424, 144, 33, 33}, "答えの文字数を書く"},
        {"cmdmodoru", {8, 192, 65, 33}, "前の問題にもどります。"},
        {"cmdtugi", {80, 192, 105, 33}, "次の問題を作ります。"},
        {"cmdkesu", {192, 192, 73, 33}, "問題をけします。"},
        {"cmdhozon", {280, 192, 73, 33}, "作った問題を保存します。"},
        {"cmdcancel", {368, 192, 65, 33}, "前の画面にもどります。"},
    };
    for (const place& p : places) {
        auto* w = f.findChild<QWidget*>(p.name);
        // Returns from the test when the name is not found, before the pointer is used on the next
        // line.
        QVERIFY2(w, p.name);
        QCOMPARE(w->geometry(), p.rect);
        QCOMPARE(w->toolTip(), QString::fromUtf8(p.tip));
    }
    QCOMPARE(control<QLabel>(f, "Label3")->text(), QString("問題（１０文字まで、漢字にするところはカタカナかひらがなで）"));
    QCOMPARE(control<QLabel>(f, "Label4")->text(), QString("答え（２文字まで）"));
    QCOMPARE(control<QLabel>(f, "Label2")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(control<QPlainTextEdit>(f, "Text1")->font().family(), QString("ＭＳ 明朝"));
    QCOMPARE(control<QPlainTextEdit>(f, "Text1")->font().pointSizeF(), 20.25);
    QCOMPARE(control<QPushButton>(f, "cmdtugi")->palette().color(QPalette::Button), QColor(255, 255, 0));
    QCOMPARE(control<QPushButton>(f, "cmdhozon")->palette().color(QPalette::Button), QColor(0, 255, 0));
    QCOMPARE(control<QPushButton>(f, "cmdcancel")->palette().color(QPalette::Button), QColor(0, 255, 255));
    for (QWidget* box : {static_cast<QWidget*>(control<QPlainTextEdit>(f, "Text1")), static_cast<QWidget*>(control<QLineEdit>(f, "Text2")),
                         static_cast<QWidget*>(control<QLineEdit>(f, "Text3")), static_cast<QWidget*>(control<QLineEdit>(f, "Text4"))})
        QVERIFY(!box->accessibleName().isEmpty());

    // Writes separators as "-", so the comparison covers the grouping and order of the items as
    // well as their texts.
    auto items = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions()) out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    };
    QCOMPARE(control<QMenu>(f, "mnufile")->title(), QString("えらぶ"));
    QCOMPARE(items(control<QMenu>(f, "mnufile")),
             (QStringList{"よみこむ", "-", "はじめから", "-", "保存する", "-", "表紙へ", "-", "おわりにする"}));
    QCOMPARE(control<QMenu>(f, "mnumondai")->title(), QString("問題"));
    QCOMPARE(items(control<QMenu>(f, "mnumondai")), (QStringList{"次の問題", "もどる", "-", "けす"}));
    const QList<QAction*> top = f.menuBar()->actions();
    // Two menus and one plain action. The third has no submenu, so clicking it in the bar shows
    // the explanation at once.
    QCOMPARE(top.size(), 3);
    QCOMPARE(top[2], control<QAction>(f, "mnusetumei"));
    QCOMPARE(control<QAction>(f, "mnusetumei")->text(), QString("位置と文字数について"));
    QVERIFY(!control<QAction>(f, "mnusetumei")->menu());

    // the menu items run the buttons' operations
    type_problem(f, ten[0]);
    // Next and Back leave the first problem on screen with its boxes stored, in a set of two. The
    // steps below build on that.
    control<QAction>(f, "mnutugi")->trigger();
    QCOMPARE(control<QLabel>(f, "Label1")->text(), QString("第 2 問"));
    control<QAction>(f, "mnumodoru")->trigger();
    QCOMPARE(control<QLabel>(f, "Label1")->text(), QString("第 1 問"));
    // The yes lets the deletion run. The set is far below ten either way, so the Save after it is
    // refused with a message.
    t.ask.script = {answer::yes};
    control<QAction>(f, "mnukesu")->trigger();
    QCOMPARE(t.ask.texts().last(), QString("この問題を消していいですか。もどすことはできません。"));
    control<QAction>(f, "mnuhozon")->trigger();
    QCOMPARE(t.ask.texts().last(), QString("問題は１０問必ず作成してください。"));
    control<QAction>(f, "mnuyomikomu")->trigger();
    // No file was given to the fake dialog, so this shows just that the menu item reaches it.
    QCOMPARE(t.dlg.open_calls, 1);

    control<QAction>(f, "mnusetumei")->trigger();
    QCOMPARE(t.ask.shown.back().title, QString("読んでね"));
    QCOMPARE(t.ask.shown.back().kind, buttons::ok);
    QCOMPARE(t.ask.shown.back().text,
             QString("位置と文字数を入れると、その部分が\r赤く色が変わります。\r\r"
                     "位置--漢字に変えたい部分が、前から何文字目か。\r　　　先頭なら１です。\r\r"
                     "文字数--読み仮名の文字数です。\r　　　　「かわ」は、２です。"));
}

void tst_frmmondai::ten_problems_typed_and_saved()
{
    editor e;
    e.f.show();
    // hasFocus() is true only in the active window, so the focus checks in the loop would fail
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&e.f));
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(control<QLabel>(e.f, "Label1")->text(), i == 0 ? QString("第１問") : QString("第 %1 問").arg(i + 1));
        QVERIFY(control<QPlainTextEdit>(e.f, "Text1")->hasFocus());
        type_problem(e.f, ten[i]);
        if (i < 9) click(control<QPushButton>(e.f, "cmdtugi"));
        // Next counts the problem it has just opened, although that one is still blank: after the
        // first problem, i is 0 and the label says 2.
        if (i < 9) QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で %1 問です。").arg(i + 2));
        if (i < 9) QCOMPARE(shown(e.f), (boxes{}));
    }
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 10 問です。"));
    QCOMPARE(e.t.st.mondai_su, int16_t(9));

    e.t.dlg.save_answer = e.t.path("sets/mine.ka4");
    click(control<QPushButton>(e.f, "cmdhozon"));
    QCOMPARE(e.t.dlg.save_calls, 1);
    // Saving starts in the problem folder from the settings, unlike loading, which starts in the
    // program folder.
    QCOMPARE(e.t.dlg.last_start_folder, e.t.path("sets"));
    QCOMPARE(e.t.dlg.last_filter, QString("漢字問題４年|*.ka4"));
    QCOMPARE(e.t.dlg.last_default_ext, QString("ka4"));
    // The tenth problem was never followed by Next, so it can be in the file only because Save
    // takes it from the boxes first.
    QCOMPARE(e.t.read_bytes("sets/mine.ka4"), set_bytes(ten));
    QVERIFY(e.t.ask.shown.empty());

    // the editor starts over
    QCOMPARE(e.t.st.mondai_su, int16_t(0));
    for (int i = 0; i < 10; ++i) QVERIFY(slot_empty(e.t.st, i));
    QCOMPARE(shown(e.f), (boxes{}));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 1 問"));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString());
    QCOMPARE(e.f.current_slot(), int16_t(0));
    QVERIFY(control<QPlainTextEdit>(e.f, "Text1")->hasFocus());
}

void tst_frmmondai::enter_in_any_box_is_next_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    // Four boxes with two keys each give eight rows.
    for (const char* box : {"Text1", "Text2", "Text3", "Text4"}) {
        QTest::addRow("%s Return", box) << box << int(Qt::Key_Return);
        QTest::addRow("%s keypad Enter", box) << box << int(Qt::Key_Enter);
    }
}

void tst_frmmondai::enter_in_any_box_is_next()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    editor e;
    // This problem has position 5, so the check on iti below cannot pass on a zero left in the
    // slot.
    type_problem(e.f, ten[3]);
    // In a plain text edit Return would normally insert a line break, so Text1 is the box where
    // the key has to be caught before the edit handles it.
    QTest::keyClick(e.f.findChild<QWidget*>(box), Qt::Key(key));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 2 問"));
    QCOMPARE(slot(e.t.st, 0).mondai, ten[3].mondai);
    QCOMPARE(e.t.st.problems[0].iti, int16_t(5));
    // the sentence box never takes a line break
    QVERIFY(!e.t.st.problems[0].mondai.contains(u'\n'));
    QCOMPARE(shown(e.f), (boxes{}));
}

void tst_frmmondai::save_needs_ten_data()
{
    QTest::addColumn<int>("typed");      // problems typed, Next after all but the last
    QTest::addColumn<bool>("delete_one");
    // The three rows reach Save with one, nine and nine problems; the last gets there by typing
    // ten and deleting one.
    QTest::addRow("fresh editor") << 1 << false;
    QTest::addRow("nine problems") << 9 << false;
    QTest::addRow("ten less one deleted") << 10 << true;
}

void tst_frmmondai::save_needs_ten()
{
    QFETCH(int, typed);
    QFETCH(bool, delete_one);
    editor e;
    for (int i = 0; i < typed; ++i) {
        type_problem(e.f, ten[i]);
        if (i < typed - 1) click(control<QPushButton>(e.f, "cmdtugi"));
    }
    // Back stores the tenth problem and shows the ninth, which is then deleted. The messages are
    // cleared afterwards so that the count below covers Save alone.
    if (delete_one) {
        e.t.ask.script = {answer::yes};
        click(control<QPushButton>(e.f, "cmdmodoru"));
        click(control<QPushButton>(e.f, "cmdkesu"));
        e.t.ask.shown.clear();
    }
    // Puts text in the boxes that differs from the slot. If Save stored the boxes before refusing,
    // the comparison with the earlier slot would show it.
    type_problem(e.f, {"かえたぶん", "変", "3", "1"});
    const int16_t at = e.f.current_slot();
    const typed_problem before = slot(e.t.st, at);
    const QString label2 = control<QLabel>(e.f, "Label2")->text();
    // A usable path is set although the dialog must not open, so an unwanted save would leave a
    // file for the check below to find.
    e.t.dlg.save_answer = e.t.path("sets/x.ka4");
    click(control<QPushButton>(e.f, "cmdhozon"));
    QCOMPARE(e.t.ask.shown.size(), size_t(1));
    QCOMPARE(e.t.ask.shown[0].text, QString("問題は１０問必ず作成してください。"));
    QCOMPARE(e.t.ask.shown[0].title, QString("問題数がたりません。"));
    QCOMPARE(e.t.ask.shown[0].kind, buttons::ok);
    QCOMPARE(e.t.dlg.save_calls, 0);
    QVERIFY(!QFile::exists(e.t.path("sets/x.ka4")));
    // nothing stored, nothing emptied
    QCOMPARE(slot(e.t.st, at).mondai, before.mondai);
    QCOMPARE(shown(e.f), (boxes{"かえたぶん", "変", "3", "1"}));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), label2);
}

// A cancelled dialog ends like a finished save: the set is emptied and no message appears, though
// no file was written. A write that fails is treated differently and keeps everything.
void tst_frmmondai::cancelled_save_empties_all_the_same()
{
    editor e;
    e.load("editor_ten.ka4");
    QVERIFY(e.f.loaded_from_file());
    // Moves to slot 5 first, so that the return to slot 0 after the save can be seen.
    for (int i = 0; i < 5; ++i) click(control<QPushButton>(e.f, "cmdtugi"));
    click(control<QPushButton>(e.f, "cmdhozon"));  // the fake dialog answers as a cancel
    QCOMPARE(e.t.dlg.save_calls, 1);
    QVERIFY(QDir(e.t.path("sets")).entryList(QDir::Files).isEmpty());
    QVERIFY(e.t.ask.shown.empty());
    QCOMPARE(e.t.st.mondai_su, int16_t(0));
    for (int i = 0; i < 10; ++i) QVERIFY(slot_empty(e.t.st, i));
    QCOMPARE(shown(e.f), (boxes{}));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 1 問"));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString());
    QCOMPARE(e.f.current_slot(), int16_t(0));
    QVERIFY(e.f.loaded_from_file());  // untouched by Save
}

void tst_frmmondai::failed_save_keeps_problems_and_says_so()
{
    editor e;
    e.type_ten();
    // The folder does not exist, so the file cannot be created and the write itself fails after
    // the dialog was answered.
    e.t.dlg.save_answer = e.t.path("no such folder/mine.ka4");
    click(control<QPushButton>(e.f, "cmdhozon"));
    QCOMPARE(e.t.ask.shown.size(), size_t(1));
    QCOMPARE(e.t.ask.shown[0].text, QString("もんだいを　ほぞんできませんでした。"));
    QCOMPARE(e.t.ask.shown[0].title, QString("ふでまる"));
    QVERIFY(!QFile::exists(e.t.dlg.save_answer));
    QCOMPARE(e.t.st.mondai_su, int16_t(9));
    // The loop includes slot 9, which was empty before the click. Save had already stored the
    // tenth problem when the write failed, and it stays stored.
    for (int i = 0; i < 10; ++i) QCOMPARE(slot(e.t.st, i).mondai, ten[i].mondai);
    QCOMPARE(shown(e.f), (boxes{ten[9].mondai, ten[9].kotae, ten[9].iti, ten[9].mojisu}));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 10 問です。"));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 10 問"));

    // a second try into a folder that exists goes through
    e.t.dlg.save_answer = e.t.path("sets/mine.ka4");
    // Nothing is typed again between the two tries: the problems that were kept are enough for a
    // complete file.
    click(control<QPushButton>(e.f, "cmdhozon"));
    QCOMPARE(e.t.read_bytes("sets/mine.ka4"), set_bytes(ten));
}

void tst_frmmondai::next_on_tenth_only_relabels()
{
    editor e;
    e.type_ten();
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 10 問"));
    // The tenth problem is on screen only at this point, which is what makes the later check on
    // slot 9 meaningful.
    QVERIFY(e.t.st.problems[9].mondai.isEmpty());
    click(control<QPushButton>(e.f, "cmdtugi"));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第10問"));
    QCOMPARE(e.f.current_slot(), int16_t(9));
    QCOMPARE(e.t.st.mondai_su, int16_t(9));
    QVERIFY(slot_empty(e.t.st, 9));  // not stored by Next
    QCOMPARE(shown(e.f), (boxes{ten[9].mondai, ten[9].kotae, ten[9].iti, ten[9].mojisu}));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 10 問です。"));
    // Save stores what the boxes hold
    e.t.dlg.save_answer = e.t.path("sets/mine.ka4");
    // Although Next stored nothing on the tenth, the problem is not lost, because Save reads the
    // boxes itself.
    click(control<QPushButton>(e.f, "cmdhozon"));
    QCOMPARE(e.t.read_bytes("sets/mine.ka4"), set_bytes(ten));
}

void tst_frmmondai::back_stores_the_problem_shown()
{
    editor e;
    type_problem(e.f, ten[0]);
    click(control<QPushButton>(e.f, "cmdtugi"));
    type_problem(e.f, {"たかいやま", "山", "", ""});  // no numbers for the second one
    click(control<QPushButton>(e.f, "cmdtugi"));
    type_problem(e.f, ten[2]);
    click(control<QPushButton>(e.f, "cmdtugi"));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 4 問です。"));

    // The fourth problem is still blank when Back leaves it, yet it keeps its place in the total
    // of four.
    click(control<QPushButton>(e.f, "cmdmodoru"));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 3 問"));
    QCOMPARE(shown(e.f), (boxes{ten[2].mondai, ten[2].kotae, "1", "2"}));
    clear_and_type(control<QPlainTextEdit>(e.f, "Text1"), "かえました");
    clear_and_type(control<QLineEdit>(e.f, "Text3"), "3");
    click(control<QPushButton>(e.f, "cmdmodoru"));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 2 問"));
    // Back shows stored zeros as 0, while Next leaves the number boxes blank for an empty slot
    // unless the set was loaded from a file.
    QCOMPARE(shown(e.f), (boxes{"たかいやま", "山", "0", "0"}));  // unset numbers show as 0
    // the changes to the third problem were stored on the way back
    QCOMPARE(slot(e.t.st, 2).mondai, QString("かえました"));
    QCOMPARE(e.t.st.problems[2].iti, int16_t(3));
    // The length box was not retyped. It still showed the 2 that Back had put there, and that was
    // stored again with the changes.
    QCOMPARE(e.t.st.problems[2].mojisu, int16_t(2));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 4 問です。"));  // Back leaves the count alone

    click(control<QPushButton>(e.f, "cmdmodoru"));
    // The first of these two clicks stores the second problem and shows the first; the other finds
    // nothing before slot 0 and stays.
    click(control<QPushButton>(e.f, "cmdmodoru"));  // nothing before the first
    QCOMPARE(e.f.current_slot(), int16_t(0));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 1 問"));
    QCOMPARE(shown(e.f), (boxes{ten[0].mondai, ten[0].kotae, "1", "2"}));
    // the problem on screen when Back could go no further is not touched
    QCOMPARE(slot(e.t.st, 0).mondai, ten[0].mondai);
}

// A teacher types nine problems, goes back two to look at one (倉 here) and
// forward again, types the tenth and saves: every problem is saved as typed,
// none with 0 0 and none dropped.
void tst_frmmondai::going_back_and_forth_loses_nothing()
{
    // Works on a copy, so the shared list of ten keeps its eighth problem for the other tests.
    QList<typed_problem> typed = ten;
    typed[7] = {"そうこにしまう", "倉", "1", "2"};
    editor e;
    for (int i = 0; i < 9; ++i) {
        type_problem(e.f, typed[i]);
        // The ninth problem is typed but not followed by Next. It is the first Back below that
        // stores it.
        if (i < 8) click(control<QPushButton>(e.f, "cmdtugi"));
    }
    click(control<QPushButton>(e.f, "cmdmodoru"));  // the 9th, typed, is on screen
    click(control<QPushButton>(e.f, "cmdmodoru"));
    QCOMPARE(shown(e.f), (boxes{typed[6].mondai, typed[6].kotae, "4", "2"}));
    // Next writes the boxes into the slot it leaves. If it showed a stored problem with blank
    // number boxes, the following Next would overwrite the good numbers with 0.
    click(control<QPushButton>(e.f, "cmdtugi"));
    QCOMPARE(shown(e.f), (boxes{typed[7].mondai, typed[7].kotae, "1", "2"}));
    click(control<QPushButton>(e.f, "cmdtugi"));
    QCOMPARE(shown(e.f), (boxes{typed[8].mondai, typed[8].kotae, "1", "2"}));
    // Read after Next has passed over slot 7 and stored it again, so these values made the trip
    // from slot to boxes and back.
    QCOMPARE(e.t.st.problems[7].iti, int16_t(1));
    QCOMPARE(e.t.st.problems[7].mojisu, int16_t(2));
    click(control<QPushButton>(e.f, "cmdtugi"));
    QCOMPARE(shown(e.f), (boxes{}));  // never stored: empty, as before
    type_problem(e.f, typed[9]);

    e.t.dlg.save_answer = e.t.path("sets/mine.ka4");
    click(control<QPushButton>(e.f, "cmdhozon"));
    // Compared with the changed list, in which the eighth problem is the 倉 one.
    QCOMPARE(e.t.read_bytes("sets/mine.ka4"), set_bytes(typed));
}

void tst_frmmondai::delete_in_loaded_set_data()
{
    QTest::addColumn<int>("at");          // slot shown when Delete is pressed
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("shown_after");
    // After a deletion the problem before the deleted one is shown, so slot 4 leads to slot 3. The
    // first has none before it and the view stays at slot 0, which now holds the former second
    // problem.
    QTest::addRow("fifth") << 4 << true << 3;
    QTest::addRow("first") << 0 << true << 0;
    QTest::addRow("last") << 9 << true << 8;
    QTest::addRow("fifth, answered no") << 4 << false << 4;
    QTest::addRow("last, answered no") << 9 << false << 9;
}

void tst_frmmondai::delete_in_loaded_set()
{
    QFETCH(int, at);
    QFETCH(bool, yes);
    QFETCH(int, shown_after);
    editor e;
    e.load("editor_ten.ka4");
    for (int i = 0; i < at; ++i) click(control<QPushButton>(e.f, "cmdtugi"));
    // Kept for the rows answered no, where the label must not change at all.
    const QString label1 = control<QLabel>(e.f, "Label1")->text();
    e.t.ask.script = {yes ? answer::yes : answer::no};
    click(control<QPushButton>(e.f, "cmdkesu"));

    QStringList expected_messages;
    // On the last problem a notice comes before the question. Both are shown whichever answer
    // follows, and the list comparison also fixes their order.
    if (at == 9) expected_messages << "この問題が最後です。";
    expected_messages << "この問題を消していいですか。もどすことはできません。";
    QCOMPARE(e.t.ask.texts(), expected_messages);
    for (const shown_message& m : e.t.ask.shown) QCOMPARE(m.title, QString("問題の削除"));
    QCOMPARE(e.t.ask.shown.back().kind, buttons::yes_no);

    QList<typed_problem> left = ten;
    // removeAt closes the gap the way the editor must: deleting the fifth moves the sixth to tenth
    // down by one slot and leaves slot 9 free.
    if (yes) left.removeAt(at);
    for (int i = 0; i < left.size(); ++i) {
        QCOMPARE(slot(e.t.st, i).mondai, left[i].mondai);
        QCOMPARE(slot(e.t.st, i).iti, left[i].iti);
    }
    if (yes) {
        QVERIFY(slot_empty(e.t.st, 9));
        QCOMPARE(e.t.st.mondai_su, int16_t(8));
        QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 9 問です。"));
        QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 %1 問").arg(shown_after + 1));
    } else {
        QCOMPARE(e.t.st.mondai_su, int16_t(9));
        QCOMPARE(control<QLabel>(e.f, "Label1")->text(), label1);
    }
    QCOMPARE(e.f.current_slot(), int16_t(shown_after));
    // Indexes the list after the removal. Deleting slot 4 shows left[3], the old fourth problem;
    // deleting slot 0 shows left[0], which is the old second one.
    const typed_problem& p = left[shown_after];
    QCOMPARE(shown(e.f), (boxes{p.mondai, p.kotae, p.iti, p.mojisu}));
}

// A single problem is also the last one, so the notice comes first here too. There is no neighbour
// to show, so the boxes keep the typed text and the label says that there are no problems.
void tst_frmmondai::delete_only_problem()
{
    editor e;
    type_problem(e.f, ten[0]);
    e.t.ask.script = {answer::yes};
    click(control<QPushButton>(e.f, "cmdkesu"));
    QCOMPARE(e.t.ask.texts(),
             (QStringList{"この問題が最後です。", "この問題を消していいですか。もどすことはできません。"}));
    QCOMPARE(e.t.ask.shown[0].kind, buttons::ok);
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("問題がありません。"));
    QCOMPARE(shown(e.f), (boxes{ten[0].mondai, ten[0].kotae, ten[0].iti, ten[0].mojisu}));
    // The index of the last problem stops at 0 and does not go to -1.
    QCOMPARE(e.t.st.mondai_su, int16_t(0));
    QCOMPARE(e.f.current_slot(), int16_t(0));
    // The typed text was never stored, and the deletion does not put it into the slot either.
    QVERIFY(slot_empty(e.t.st, 0));
    // Still the spelling from opening the form: this deletion does not rewrite the label.
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第１問"));
}

void tst_frmmondai::numbers_from_boxes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addRow("digit") << "7" << 7;
    QTest::addRow("zero") << "0" << 0;
    QTest::addRow("empty") << "" << 0;
    QTest::addRow("kana") << "あ" << 0;
    QTest::addRow("latin letter") << "x" << 0;
    QTest::addRow("minus") << "-" << 0;
    // The box keeps the full-width character as typed; it becomes the number 3 when it is stored.
    QTest::addRow("full-width digit from an input method") << "３" << 3;
    // The box takes one character, so 25 is cut to 2 while typing and the stored number never sees
    // the 5.
    QTest::addRow("only the first character is kept") << "25" << 2;
}

void tst_frmmondai::numbers_from_boxes()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    editor e;
    // Starts both numbers at 9, a value no row expects, so a row that expects 0 fails if Next does
    // not write the slot.
    e.t.st.problems[0].iti = 9;
    e.t.st.problems[0].mojisu = 9;
    type_problem(e.f, {"かわ", "川", typed, typed});
    click(control<QPushButton>(e.f, "cmdtugi"));
    QCOMPARE(e.t.st.problems[0].iti, int16_t(stored));
    QCOMPARE(e.t.st.problems[0].mojisu, int16_t(stored));
    // Called directly because a box would cut typed text to one character. The leading digits are
    // read and the rest is ignored, so 12あ gives 12.
    QCOMPARE(frmmondai::box_number("12あ"), int16_t(12));
    // Values beyond int16_t stop at its maximum; a plain narrowing of 99999 would wrap to -31073.
    QCOMPARE(frmmondai::box_number("99999"), int16_t(32767));
}

void tst_frmmondai::box_limits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");  // already in the box, cursor at its end
    QTest::addColumn<QString>("typed");   // "\b": one Backspace
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("loaded");     // `before` came from a set file, not from typing
    QTest::addRow("sentence of ten") << "Text1" << "" << "かわであそぶのがすき" << "かわであそぶのがすき" << false;
    // Twelve characters are typed at once and the last two, です, are dropped. The rest of the
    // commit is kept, not refused as a whole.
    QTest::addRow("sentence cut at ten") << "Text1" << "" << "かわであそぶのがすきです" << "かわであそぶのがすき" << false;
    QTest::addRow("sentence full") << "Text1" << "かわであそぶのがすき" << "だ" << "かわであそぶのがすき" << false;
    QTest::addRow("kanji count one each") << "Text1" << "" << "川川川川川川川川川川川" << "川川川川川川川川川川" << false;
    QTest::addRow("sentence without line breaks") << "Text1" << "" << "かわ\nであそぶ" << "かわであそぶ" << false;
    // The set file encloses the sentence in double quotes, so a quote inside it would end the
    // string early when the file is read.
    QTest::addRow("no double quote") << "Text1" << "" << "かわ\"あ" << "かわあ" << false;
    QTest::addRow("wave dash as stored") << "Text1" << "" << "あ〜い" << "あ～い" << false;
    QTest::addRow("answer of two") << "Text2" << "" << "川原" << "川原" << false;
    QTest::addRow("answer cut at two") << "Text2" << "" << "川原町" << "川原" << false;
    // The emoji takes two UTF-16 units. It is removed whole and does not use up the two places, so
    // 川 is still accepted.
    QTest::addRow("answer outside the code page") << "Text2" << "" << "😀川" << "川" << false;
    QTest::addRow("position of one") << "Text3" << "" << "12" << "1" << false;
    QTest::addRow("position full") << "Text3" << "4" << "5" << "4" << false;
    QTest::addRow("length of one") << "Text4" << "" << "２３" << "２" << false;
    // a hand-made set may hold more than a box takes: it is shown whole, and
    // only what the teacher adds beyond it is cut
    const QString long_sentence = QStringLiteral("ながいながいながいぶんしょう");
    // The sentence has 14 characters. One Backspace must leave 13, not cut the text down to the
    // limit of ten.
    QTest::addRow("loaded sentence, Backspace") << "Text1" << long_sentence << "\b" << long_sentence.chopped(1) << true;
    QTest::addRow("loaded sentence, one more") << "Text1" << long_sentence << "だ" << long_sentence << true;
    QTest::addRow("loaded answer, one more") << "Text2" << "長文字" << "だ" << "長文字" << true;
    QTest::addRow("loaded position, a digit after 12") << "Text3" << "12" << "3" << "12" << true;
}

void tst_frmmondai::box_limits()
{
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, loaded);
    editor e;
    QWidget* w = e.f.findChild<QWidget*>(box);
    if (loaded) {
        // one problem whose every box holds its text (the others at most two characters)
        auto pick = [&](const char* name, const QString& other) { return box == name ? before : other; };
        // The leading 0 is the index of the last problem, so the file holds exactly one.
        e.t.write_bytes("hand.ka4", sjis(QStringLiteral("0\r\n\"%1\",\"%2\",%3,%4\r\n")
                                             .arg(pick("Text1", "かわ"), pick("Text2", "川"), pick("Text3", "1"),
                                                  pick("Text4", "2"))));
        e.t.dlg.open_answer = e.t.path("hand.ka4");
        click(control<QPushButton>(e.f, "cmdyomikomu"));
        QVERIFY(e.f.loaded_from_file());
    } else {
        type_into(w, before);
    }
    // A marker in the test data: an input method commit inserts text, so deleting has to be sent
    // as a key press.
    if (typed == u"\b")
        QTest::keyClick(w, Qt::Key_Backspace);
    else
        type_into(w, typed);
    // Text1 is not a line edit and the cast would give null for it, so it is read through its own
    // class.
    const QString now = box == "Text1" ? control<QPlainTextEdit>(e.f, "Text1")->toPlainText() : qobject_cast<QLineEdit*>(w)->text();
    QCOMPARE(now, kept);

    // The text has 11 characters and the limit is 10. The cursor stands after Y, so Y is the one
    // removed, and the cursor moves from 5 to 4 to stay behind X.
    int cursor = 5;  // "XY" typed in the middle: the overflow is what was just typed
    QCOMPARE(frmmondai::fit_box("あいうXYかきくけこさ", 10, &cursor), QString("あいうXかきくけこさ"));
    QCOMPARE(cursor, 4);
    // a loaded text longer than the limit is shown whole, not cut
    e.t.st.problems[1].mondai = "ながいながいながいぶんしょう";
    e.t.st.problems[1].kotae = "長文";
    click(control<QPushButton>(e.f, "cmdtugi"));
    QCOMPARE(control<QPlainTextEdit>(e.f, "Text1")->toPlainText(), QString("ながいながいながいぶんしょう"));
    // Leaving the problem stores it again from the box, so a cut made while showing it would have
    // reached the slot here.
    click(control<QPushButton>(e.f, "cmdtugi"));
    QCOMPARE(e.t.st.problems[1].mondai, QString("ながいながいながいぶんしょう"));
}

void tst_frmmondai::next_shows_numbers_a_slot_holds()
{
    {
        editor e;
        type_problem(e.f, ten[0]);
        click(control<QPushButton>(e.f, "cmdtugi"));
        QCOMPARE(shown(e.f), (boxes{}));  // slot 1 was never stored: nothing
        type_problem(e.f, ten[1]);
        click(control<QPushButton>(e.f, "cmdtugi"));
        // Leaves slot 2 with blank boxes and so stores it as empty. The later Next onto that slot
        // must show blanks and not two zeros.
        click(control<QPushButton>(e.f, "cmdmodoru"));
        click(control<QPushButton>(e.f, "cmdmodoru"));
        click(control<QPushButton>(e.f, "cmdtugi"));  // slot 1 holds 4 and 2
        QCOMPARE(shown(e.f), (boxes{ten[1].mondai, ten[1].kotae, "4", "2"}));
        click(control<QPushButton>(e.f, "cmdtugi"));  // slot 2, stored by Back from empty boxes
        QCOMPARE(shown(e.f), (boxes{}));
    }
    {
        // From the beginning forgets what the slots held
        editor e;
        type_problem(e.f, ten[0]);
        click(control<QPushButton>(e.f, "cmdtugi"));
        type_problem(e.f, ten[1]);
        // Back is what stores the second problem, so slot 1 really holds text and numbers when the
        // set is started over.
        click(control<QPushButton>(e.f, "cmdmodoru"));
        control<QAction>(e.f, "mnuhajimekara")->trigger();
        click(control<QPushButton>(e.f, "cmdtugi"));
        QCOMPARE(shown(e.f), (boxes{}));
    }
    {
        editor e;
        e.load("editor_ten.ka4");
        // Starts at 1 because loading already shows the first problem. The total stays at ten
        // while moving inside the set.
        for (int i = 1; i < 10; ++i) {
            click(control<QPushButton>(e.f, "cmdtugi"));
            QCOMPARE(shown(e.f), (boxes{ten[i].mondai, ten[i].kotae, ten[i].iti, ten[i].mojisu}));
            QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 %1 問").arg(i + 1));
            QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 10 問です。"));
        }
    }
}

void tst_frmmondai::kam_file_loads()
{
    editor e;
    e.t.add_fixture("editor_five.kam");
    e.t.dlg.open_answer = e.t.path("editor_five.kam");
    click(control<QPushButton>(e.f, "cmdyomikomu"));
    QCOMPARE(e.t.dlg.last_start_folder, e.t.folder());  // the program folder, not the problem folder
    QCOMPARE(e.t.dlg.last_filter, QString("漢字問題４年|*.ka4|漢字問題ファイル|*.kam"));
    QVERIFY(e.t.ask.shown.empty());
    QVERIFY(e.f.loaded_from_file());
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第1問"));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 5 問です。"));
    QCOMPARE(shown(e.f), (boxes{"めがいたい", "目", "1", "1"}));
    // Five problems give 4 here, the same off-by-one as the count line of the file.
    QCOMPARE(e.t.st.mondai_su, int16_t(4));
    QCOMPARE(e.t.st.problems[4].kotae, QString("足"));
    QVERIFY(e.t.st.problems[0].kanji.isEmpty());
}

void tst_frmmondai::broken_file_leaves_editor_data()
{
    QTest::addColumn<QByteArray>("bytes");  // empty: no file (the dialog was cancelled)
    QTest::addColumn<bool>("chosen");
    // A null array means that no file is written. With chosen set, the dialog still returns the
    // path, which gives the missing file row.
    QTest::addRow("cancelled dialog") << QByteArray() << false;
    QTest::addRow("missing file") << QByteArray() << true;
    // A count line of 10 stands for eleven problems, one more than there are slots.
    QTest::addRow("eleven problems") << sjis("10\r\n\"かわ\",\"川\",1,2\r\n") << true;
    // The 9 promises ten problems and two lines follow, so reading starts well and fails partway.
    QTest::addRow("fewer lines than the count") << sjis("9\r\n\"かわ\",\"川\",1,2\r\n\"やま\",\"山\",1,2\r\n") << true;
    QTest::addRow("line broken off") << sjis("1\r\n\"かわ\",\"川\",1,2\r\n\"やま\",\"山\"") << true;
    // Empty but not null, so a file of zero bytes is really written, unlike in the first two rows.
    QTest::addRow("empty file") << QByteArray("") << true;
    QTest::addRow("not code page 932") << QByteArray("0\r\n\"\x82\",\"\x90\xEC\",1,1\r\n") << true;
}

void tst_frmmondai::broken_file_leaves_editor()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, chosen);
    editor e;
    e.load("editor_ten.ka4");
    click(control<QPushButton>(e.f, "cmdtugi"));
    click(control<QPushButton>(e.f, "cmdtugi"));
    // Leaves unsaved text in the boxes that differs from slot 2, so both the screen and the slots
    // can be checked for changes after the failed load.
    type_problem(e.f, {"かきかけ", "書", "1", "2"});
    const boxes before = shown(e.f);
    // A full copy, not a reference, so it keeps the state from before the load for the comparison
    // at the end.
    mkanji2 kept = e.t.st;
    if (!bytes.isNull()) e.t.write_bytes("broken.ka4", bytes);
    // The earlier load left the fixture's path in the fake dialog, so the cancelled row has to
    // clear it.
    e.t.dlg.open_answer = chosen ? e.t.path("broken.ka4") : QString();
    click(control<QPushButton>(e.f, "cmdyomikomu"));
    // A cancelled dialog gives the same message as an unreadable file.
    QCOMPARE(e.t.ask.shown.size(), size_t(1));
    QCOMPARE(e.t.ask.shown[0].text, QString("この問題は読み込めません。"));
    QCOMPARE(e.t.ask.shown[0].title, QString("エラー"));
    QCOMPARE(e.t.ask.shown[0].kind, buttons::ok);
    // The flag drops even though the set on screen is still the one that was loaded before.
    QVERIFY(!e.f.loaded_from_file());
    QCOMPARE(shown(e.f), before);
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 3 問"));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 10 問です。"));
    QCOMPARE(e.f.current_slot(), int16_t(2));
    // a half-read file leaves the set that was being edited
    QCOMPARE(e.t.st.mondai_su, kept.mondai_su);
    QCOMPARE(e.t.st.problems, kept.problems);
}

void tst_frmmondai::from_the_beginning()
{
    editor e;
    e.load("editor_ten.ka4");
    for (int i = 0; i < 5; ++i) click(control<QPushButton>(e.f, "cmdtugi"));
    control<QAction>(e.f, "mnuhajimekara")->trigger();
    // Starting over asks for no confirmation, even with ten problems loaded.
    QVERIFY(e.t.ask.shown.empty());
    QCOMPARE(e.t.st.mondai_su, int16_t(0));
    for (int i = 0; i < 10; ++i) QVERIFY(slot_empty(e.t.st, i));
    QCOMPARE(shown(e.f), (boxes{}));
    QCOMPARE(control<QLabel>(e.f, "Label1")->text(), QString("第 1 問"));
    // Starting over announces one problem, whereas the emptying done by Save leaves this label
    // blank.
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 1 問です。"));
    QVERIFY(e.f.loaded_from_file());
    // still counted as loaded: Next shows the (now empty) numbers
    click(control<QPushButton>(e.f, "cmdtugi"));
    QCOMPARE(shown(e.f), (boxes{"", "", "0", "0"}));
    QCOMPARE(control<QLabel>(e.f, "Label2")->text(), QString("全部で 2 問です。"));
}

void tst_frmmondai::loaded_set_saves_same_bytes()
{
    editor e;
    e.load("editor_ten.ka4");
    // Nine clicks pass every problem through the boxes: Next stores the first nine again and Save
    // stores the tenth. A value changed by showing it would alter the bytes.
    for (int i = 0; i < 9; ++i) click(control<QPushButton>(e.f, "cmdtugi"));
    e.t.dlg.save_answer = e.t.path("sets/again.ka4");
    click(control<QPushButton>(e.f, "cmdhozon"));
    QCOMPARE(e.t.read_bytes("sets/again.ka4"), e.t.read_bytes("editor_ten.ka4"));
    // Also ties the fixture to the typed list, so the other tests may compare a loaded set with
    // it.
    QCOMPARE(e.t.read_bytes("sets/again.ka4"), set_bytes(ten));
}

void tst_frmmondai::leaving()
{
    {
        editor e;
        e.f.show();
        type_problem(e.f, ten[0]);
        click(control<QPushButton>(e.f, "cmdtugi"));
        // A usable path is set so that the check on save_calls is about the editor not asking,
        // even with a problem typed and stored.
        e.t.dlg.save_answer = e.t.path("sets/x.ka4");
        click(control<QPushButton>(e.f, "cmdcancel"));
        QCOMPARE(e.t.nav.calls, QStringList{"cover"});
        QVERIFY(!e.f.isVisible());
        QVERIFY(e.t.ask.shown.empty());
        QCOMPARE(e.t.dlg.save_calls, 0);
    }
    {
        editor e;
        e.f.show();
        control<QAction>(e.f, "mnucancel")->trigger();
        QCOMPARE(e.t.nav.calls, QStringList{"cover"});
        QVERIFY(!e.f.isVisible());
    }
    {
        // without a task-bar entry it is still a main window: closing it as
        // the last screen ends the run
        // (Qt clears this for tool windows)
        editor e;
        // Showing the window creates its native handle; windowHandle() would be null without it.
        e.f.show();
        QVERIFY(e.f.testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(!e.f.windowHandle()->transientParent());
    }
    {
        editor e;
        // Ending goes through the navigation as its own call, not by way of the cover, and asks
        // nothing.
        control<QAction>(e.f, "mnuend")->trigger();
        QCOMPARE(e.t.nav.calls, QStringList{"end"});
        QVERIFY(e.t.ask.shown.empty());
    }
}

// The test class is defined in this .cpp, so the moc code for its Q_OBJECT is included below,
// where the class is already known.
FUDEMARU_TEST_MAIN(tst_frmmondai)
#include "tst_frmmondai.moc"
