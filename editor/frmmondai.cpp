/*
 * Lets a teacher type, correct, load and save a set of ten kanji problems, one on the screen at a
 * time. The problems live in the program's slots; bangou is the slot shown and mondai_su the
 * highest slot reached, both counted from 0. Moving on or back copies the boxes into the slot with
 * store(), changes bangou and refills the boxes with show_slot(). A change in a box runs a handler
 * that drops what a set file cannot hold and trims the length, but while filling is set it just
 * records the new length in held.
 */
#include "frmmondai.h"


#include "core/cp932.h"
#include "core/problem_set.h"
#include "platform/builders.h"
#include "platform/fault_notice.h"
#include "platform/layout.h"
#include "platform/look.h"
#include "platform/word_dictionary.h"
#include "problem_helps.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>

namespace {

// The client area holds the design's controls with an even margin; the menu bar sits above it.
constexpr int client_width = 473;
constexpr int client_height = 233;

const QString& form_face = design_face::pgothic;
const QString& box_face = design_face::mincho;

// Each filter is a description and a pattern in turn. Opening takes .ka4 and .kam files, saving
// offers .ka4 alone.
const QString set_filter_open = QStringLiteral("漢字問題４年|*.ka4|漢字問題ファイル|*.kam");
const QString set_filter_save = QStringLiteral("漢字問題４年|*.ka4");

// What a character becomes in a set file, or nothing when the file cannot keep
// it: line breaks, control characters, the double quote that ends a text field,
// and whatever code page 932 has no place for.
std::optional<QString> file_safe(char32_t c)
{
    // 0x2028 and 0x2029 are Unicode's own line and paragraph separators. A line break pasted into
    // the sentence box arrives as a character below 0x20 and is dropped here too.
    if (c < 0x20 || c == 0x7F || c == u'"' || c == 0x2028 || c == 0x2029) return std::nullopt;
    const QString one = QString::fromUcs4(&c, 1);
    bool lossless = false;
    const QByteArray bytes = cp932::encode(one, &lossless);
    if (!lossless) return std::nullopt;
    // a wave dash or minus from an input method comes back as the code page's own
    return cp932::decode(bytes);
}

// Takes the number as people count it, from 1, so callers holding a slot index add 1 first.
QString problem_number(int n)
{
    return QStringLiteral("第 ") + QString::number(n) + QStringLiteral(" 問");
}

}

// The form's controls and menus as data. The constructor builds from these rows and set_form()
// places the controls from the same ones, so a control is moved or added in one place.
struct frmmondai::tables : rows_of<frmmondai> {
    static constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    static constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    static constexpr face_choice small{&form_face, 12}, large{&form_face, 14.25}, box_large{&box_face, 20.25};
    static constexpr QColor yellow{255, 255, 0};

    // The sentence wraps inside its box and never scrolls; Tab leaves it.
    static QWidget* sentence_box(frmmondai& f, QWidget* parent)
    {
        // This row names no member, unlike its neighbours, so the function that makes the box must
        // set Text1 itself; the constructor uses the pointer right after the rows are built.
        QPlainTextEdit* t = f.Text1 = new QPlainTextEdit(parent);
        t->setTabChangesFocus(true);
        t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        t->setWordWrapMode(QTextOption::WrapAnywhere);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return t;
    }

    // In this order: Label4 reaches 1 px under Text2, which is drawn over it.
    // Places in pixels of the window, which keeps its design size.
    static inline const row controls[] = {
        {label{&self::Label1, "Label1", u"第１問", large, centred}, {16, 8, 121, 25}},
        {label{&self::Label2, "Label2", nullptr, small, left, QColor(255, 0, 0)}, {144, 0, 153, 33}},
        {button{&self::cmdyomikomu, "cmdyomikomu", u"よみこむ", QColor(), u"今まで作った問題をよみこみます。",
                &self::cmdyomikomu_Click, small},
         {368, 0, 89, 33}},
        {label{&self::Label3, "Label3", u"問題（１０文字まで、漢字にするところはカタカナかひらがなで）", small, centred},
         {8, 56, 417, 25}},
        {widget{sentence_box, "Text1", u"問題文", box_large}, {8, 80, 457, 49}},
        {label{&self::Label4, "Label4", u"答え（２文字まで）", large, centred}, {0, 152, 153, 25}},
        {box{&self::Text2, "Text2", u"答え", box_large, nullptr, Qt::ImhNone, keys_to_form}, {152, 136, 89, 49}},
        {label{&self::Label5, "Label5", u"位置", small, centred}, {256, 152, 57, 33}},
        // an input method may offer digits first in the two number boxes
        {box{&self::Text3, "Text3", u"位置", small, u"答えが前から何文字めかを書く", Qt::ImhPreferNumbers,
             keys_to_form},
         {304, 144, 33, 33}},
        {label{&self::Label6, "Label6", u"文字数", small, left}, {368, 152, 57, 33}},
        {box{&self::Text4, "Text4", u"文字数", small, u"答えの文字数を書く", Qt::ImhPreferNumbers, keys_to_form},
         {424, 144, 33, 33}},
        {button{&self::cmdmodoru, "cmdmodoru", u"もどる", yellow, u"前の問題にもどります。", &self::cmdmodoru_Click, small},
         {8, 192, 65, 33}},
        {button{&self::cmdtugi, "cmdtugi", u"次の問題", yellow, u"次の問題を作ります。", &self::cmdtugi_Click, small},
         {80, 192, 105, 33}},
        {button{&self::cmdkesu, "cmdkesu", u"けす", yellow, u"問題をけします。", &self::cmdkesu_Click, small},
         {192, 192, 73, 33}},
        {button{&self::cmdhozon, "cmdhozon", u"保存する", QColor(0, 255, 0), u"作った問題を保存します。",
                &self::cmdhozon_Click, small},
         {280, 192, 73, 33}},
        {button{&self::cmdcancel, "cmdcancel", u"表紙へ", QColor(0, 255, 255), u"前の画面にもどります。",
                &self::cmdcancel_Click, small},
         {368, 192, 65, 33}},
    };

    // Entries that have a button call the button's own handler, so both ways behave alike. The
    // last entry has no items below it and acts as a command on the bar itself.
    static inline const menu bar[] = {
        {&self::mnufile, "mnufile", u"えらぶ", {
            {&self::mnuyomikomu, "mnuyomikomu", u"よみこむ", &self::cmdyomikomu_Click},
            {},
            {&self::mnuhajimekara, "mnuhajimekara", u"はじめから", &self::mnuhajimekara_Click},
            {},
            {&self::mnuhozon, "mnuhozon", u"保存する", &self::cmdhozon_Click},
            {},
            {&self::mnucancel, "mnucancel", u"表紙へ", &self::cmdcancel_Click},
            {},
            {&self::mnuend, "mnuend", u"おわりにする", &self::mnuend_Click},
        }},
        {&self::mnumondai, "mnumondai", u"問題", {
            {&self::mnutugi, "mnutugi", u"次の問題", &self::cmdtugi_Click},
            {&self::mnumodoru, "mnumodoru", u"もどる", &self::cmdmodoru_Click},
            {},
            {&self::mnukesu, "mnukesu", u"けす", &self::cmdkesu_Click},
        }},
        {nullptr, "mnusetumei", u"位置と文字数について", {}, &self::mnusetumei, &self::mnusetumei_Click},
    };
};

frmmondai::frmmondai(program& app_) : QMainWindow(), app(app_)
{
    // a small fixed window without a task-bar entry of its own; while the
    // editor is the only screen, closing it still ends the run
    set_up_window(this, {"frmmondai", u"問題を作る",
                         Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint,
                         QColor(), true});
    setFont(design_font(form_face, 9));

    // This creates the controls and sets the member pointers, so everything below that names a box
    // or a button has to come after it.
    fill_controls(this, client_area(this), tables::controls);
    // The three one-line boxes ask for keys_to_form in their rows; the sentence box comes from a
    // function of its own and is hooked up by hand.
    Text1->installEventFilter(this);
    // Enter belongs to 次の問題 alone
    for (QPushButton* b : {cmdyomikomu, cmdmodoru, cmdtugi, cmdkesu, cmdhozon, cmdcancel}) b->setAutoDefault(false);
    cmdtugi->setDefault(true);
    set_form();
    // the boxes in reading order, then the buttons along the bottom, then よみこむ
    chain_tabs({Text1, Text2, Text3, Text4, cmdtugi, cmdmodoru, cmdkesu, cmdhozon, cmdcancel, cmdyomikomu});
    connect(Text1, &QPlainTextEdit::textChanged, this, &frmmondai::fit_sentence);
    // every change: the program's fillings tell the boxes how much they hold
    connect(Text2, &QLineEdit::textChanged, this, [this] { fit_line(Text2, 2); });
    // One digit is the limit for typing, yet a slot's position 10 still shows in full: show_slot()
    // fills the box under filling, held becomes 2, and the next check allows two characters.
    connect(Text3, &QLineEdit::textChanged, this, [this] { fit_line(Text3, 1); });
    connect(Text4, &QLineEdit::textChanged, this, [this] { fit_line(Text4, 1); });

    menuBar()->setFont(design_font(form_face, 9));
    fill_bar(this, menuBar(), tables::bar);

    // Grows by the height of the help panel when there is a dictionary, and then sizes both the
    // central widget and the window.
    int height = client_height;
    if (app.words && app.words->available()) {
        // the helps lie below the editor's own controls and menus, which stay as they are
        helps = new problem_helps(centralWidget(), *app.words, Text1, Text2, Text3, Text4);
        helps->setGeometry(0, client_height, client_width, problem_helps::panel_height);
        QMenu* menu = named_menu(menuBar(), "help_menu", QStringLiteral("てつだい"));
        connect(named_item(menu, "help_fill", QStringLiteral("位置と文字数を入れる")), &QAction::triggered, helps,
                &problem_helps::fill_target);
        height += problem_helps::panel_height;
    }
    centralWidget()->setFixedSize(client_width, height);
    // The bar's height is asked for last, when its menus, the help menu included, are in place.
    setFixedSize(client_width, height + menuBar()->sizeHint().height());
}

void frmmondai::set_form()
{
    // Uses the same rows the controls were built from.
    place_at_design_size(centralWidget(), tables::controls);
}

void frmmondai::Form_Load()
{
    centre(this, app.plat.screen);
    mkanji2& st = app.st;
    yomikomi = false;
    // An index, not a count: 0 stands for one problem, and set_count_label() adds the 1.
    st.mondai_su = 0;
    bangou = 0;
    // the cover screen has emptied the texts already; an editor opened any
    // other way starts just as clean
    empty_slots();
    empty_boxes();
    Label1->setText(QStringLiteral("第１問"));
    Label2->clear();
    Text1->setFocus();
}

// --- the boxes ---------------------------------------------------------------

namespace {
// Counts a surrogate pair as one character, so a letter followed by one pair has size 3 but counts
// as 2. fit_box() counts the same way, which keeps held comparable with its limit.
int characters(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) ++n;
    return n;
}
}

// Returns the text without unsafe characters and cut to the limit, and moves the cursor to match.
// Surplus goes from just before the cursor, where typing puts it, not from the end. With limit 2
// and は typed into かわ after か, the text is かはわ and the cursor 2: は is removed, かわ stays and the
// cursor becomes 1.
QString frmmondai::fit_box(const QString& text, int limit, int* cursor, int held)
{
    // Without a cursor the end of the text stands in, so the surplus comes off the tail.
    const int at = cursor ? *cursor : int(text.size());
    QList<QString> kept;  // one entry per character
    int cut_at = 0;       // characters kept before the cursor
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype n = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            n = 2;
        }
        if (const auto safe = file_safe(c)) {
            kept << *safe;
            // Counts just the kept characters that lie wholly before the cursor; a dropped one
            // pulls the cursor back with it.
            if (i + n <= at) ++cut_at;
        }
        i += n;
    }
    // a box that held more than its limit (a loaded set) may keep that much
    const int room = std::max(limit, held);
    // Each round removes one character. Once nothing is left before the cursor, the last character
    // goes instead and the cursor stays at the start.
    while (kept.size() > room) {
        const int drop = cut_at > 0 ? cut_at - 1 : int(kept.size()) - 1;
        kept.removeAt(drop);
        if (cut_at > drop) --cut_at;
    }
    if (cursor) {
        // Qt counts cursor positions in UTF-16 units, while cut_at counts characters, so the kept
        // pieces' sizes are added up.
        int units = 0;
        for (int i = 0; i < cut_at; ++i) units += int(kept[i].size());
        *cursor = units;
    }
    return kept.join(QString());
}

// Reads the digits at the start of the text and stops at the first other character: 3a gives 3,
// and an empty box gives 0. Full-width digits count as well, since QChar knows their values.
int16_t frmmondai::box_number(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit()) break;
        value = value * 10 + c.digitValue();
        // Tested after each digit, so value stays at or below 32767 before the next multiplication
        // and the int cannot overflow. 32768 comes back as 32767.
        if (value > 32767) return 32767;
    }
    return int16_t(value);
}

void frmmondai::fit_sentence()
{
    const QString text = Text1->toPlainText();
    if (filling) {
        // The length the program puts in becomes the ceiling for later typing. A loaded sentence
        // of 12 characters stays whole; a 13th is refused, and after one is deleted the ceiling is
        // 11, and so on down to the usual 10.
        held[0] = characters(text);
        return;
    }
    int cursor = Text1->textCursor().position();
    const QString fitted = fit_box(text, 10, &cursor, held[0]);
    held[0] = characters(fitted);
    if (fitted == text) return;
    // setPlainText() raises textChanged again, from inside this handler. With filling set, the
    // inner call records the length and returns instead of fitting once more.
    filling = true;
    Text1->setPlainText(fitted);
    QTextCursor c = Text1->textCursor();
    // setPlainText() puts the cursor at the start, so it goes back to where the typing was.
    c.setPosition(cursor);
    Text1->setTextCursor(c);
    filling = false;
}

void frmmondai::fit_line(QLineEdit* box, int limit)
{
    // held runs in the order of the boxes: 0 is the sentence, 1 the answer, 2 the position and 3
    // the number of characters. A further box would need an entry of its own, as any box not named
    // here lands on 3.
    int& had = held[box == Text2 ? 1 : box == Text3 ? 2 : 3];
    const QString text = box->text();
    if (filling) {
        had = characters(text);
        return;
    }
    int cursor = box->cursorPosition();
    const QString fitted = fit_box(text, limit, &cursor, had);
    had = characters(fitted);
    if (fitted == text) return;
    filling = true;
    box->setText(fitted);
    filling = false;
    // setText() leaves the cursor at the end; without this, typing in the middle would jump there
    // after each correction.
    box->setCursorPosition(cursor);
}

// Makes Enter, on the main keys or the keypad, mean the next problem in all four boxes. Returning
// true swallows the key, so the sentence box never sees it as a line break.
bool frmmondai::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == Text1 || watched == Text2 || watched == Text3 || watched == Text4)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdtugi_Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Writes the boxes into the slot bangou points at, so it must run before bangou changes.
void frmmondai::store()
{
    mkanji2& st = app.st;
    st.problems[bangou].mondai = Text1->toPlainText();
    st.problems[bangou].kotae = Text2->text();
    st.problems[bangou].iti = box_number(Text3->text());
    st.problems[bangou].mojisu = box_number(Text4->text());
    // An empty number box is stored as 0, just like a typed 0. This flag remembers that something
    // was typed in either box, so that cmdtugi_Click() can leave the boxes blank for a slot where
    // nothing was.
    kept[bangou] = !Text3->text().isEmpty() || !Text4->text().isEmpty();
}

// Fills the boxes from a slot without touching bangou or the labels, which the caller sets. With
// numbers false the two number boxes stay blank instead of showing 0.
void frmmondai::show_slot(int slot, bool numbers)
{
    const mkanji2& st = app.st;
    // Keeps the fit handlers from trimming a stored text that is longer than the typing limit.
    filling = true;
    Text1->setPlainText(st.problems[slot].mondai);
    Text1->moveCursor(QTextCursor::End);
    Text2->setText(st.problems[slot].kotae);
    Text3->setText(numbers ? QString::number(st.problems[slot].iti) : QString());
    Text4->setText(numbers ? QString::number(st.problems[slot].mojisu) : QString());
    filling = false;
}

void frmmondai::empty_boxes()
{
    // The handlers still run under filling and bring held back to 0, so the longer room of an
    // earlier text does not carry over to the next one.
    filling = true;
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    filling = false;
}

// The flags must be cleared with the slots; a flag left set would make an emptied slot show 0 in
// its number boxes.
void frmmondai::empty_slots()
{
    clear_slots(app.st);
    kept.fill(false);
}

void frmmondai::set_problem_label()
{
    Label1->setText(problem_number(bangou + 1));
}

void frmmondai::set_count_label()
{
    Label2->setText(QStringLiteral("全部で ") + QString::number(app.st.mondai_su + 1) + QStringLiteral(" 問です。"));
}

// --- the operations ----------------------------------------------------------

void frmmondai::cmdtugi_Click()
{
    // Slot 9 is the tenth and last. Its text stays in the boxes here and reaches the slot through
    // cmdhozon_Click() or cmdmodoru_Click(), which both store it.
    if (bangou >= 9) {
        Label1->setText(QStringLiteral("第10問"));
        return;
    }
    store();
    ++bangou;
    // A loaded set has numbers in its slots although kept was not set for them, hence yomikomi. A
    // slot not yet filled in shows blank boxes.
    show_slot(bangou, yomikomi || kept[bangou]);
    set_problem_label();
    // Rises only when a new slot is reached: stepping from slot 2 to 3 in a set that goes up to 5
    // leaves it at 5.
    if (bangou >= app.st.mondai_su) app.st.mondai_su = bangou;
    set_count_label();
    Text1->setFocus();
}

void frmmondai::cmdmodoru_Click()
{
    if (bangou < 1) return;
    // what was typed on this problem is kept, as Next keeps it
    store();
    --bangou;
    // Going back shows the numbers in any case, so a number box that was left empty now reads 0.
    show_slot(bangou, true);
    set_problem_label();
}

void frmmondai::cmdkesu_Click()
{
    mkanji2& st = app.st;
    const QString title = QStringLiteral("問題の削除");
    // This is just a notice; the question below follows it for the last problem as well.
    if (bangou == st.mondai_su)
        app.plat.ask.message(this, QStringLiteral("この問題が最後です。"), title, buttons::ok);
    if (app.plat.ask.message(this, QStringLiteral("この問題を消していいですか。もどすことはできません。"), title,
                             buttons::yes_no) != answer::yes)
        return;
    shift_slots_up(st, bangou, st.mondai_su);
    // The flags move up over the same range as the slots. With mondai_su 4 and slot 2 deleted,
    // kept[2] to kept[4] take the values of 3 to 5; past the last slot, false moves in.
    for (int i = bangou; i <= st.mondai_su && i < 10; ++i) kept[i] = i + 1 < 10 && kept[i + 1];
    // mondai_su is the last index, so it is 0 when the only problem is deleted and must not go
    // below.
    if (st.mondai_su <= 0) {
        Label2->setText(QStringLiteral("問題がありません。"));
        return;
    }
    --st.mondai_su;
    // The problem before the deleted one is shown next; after deleting the first, slot 0 shows
    // what moved up into it.
    if (bangou > 0) --bangou;
    show_slot(bangou, true);
    set_problem_label();
    set_count_label();
}

void frmmondai::mnuhajimekara_Click()
{
    bangou = 0;
    app.st.mondai_su = 0;
    empty_boxes();
    set_problem_label();
    // With mondai_su at 0 the label reads that there is 1 problem in all, where Form_Load() leaves
    // it blank.
    set_count_label();
    empty_slots();
    Text1->setFocus();
}

void frmmondai::cmdyomikomu_Click()
{
    mkanji2& st = app.st;
    const QString path = app.plat.dlg.open_file(this, app.program_folder, set_filter_open);
    // a file that breaks off half way must not leave the editor half replaced
    const problem_slots before = snapshot_slots(st);
    // Loading writes into the live slots, so the copy has to be taken before this call.
    if (load_for_editor(st, path) != file_error::none) {
        restore_slots(st, before);
        yomikomi = false;
        app.plat.ask.message(this, QStringLiteral("この問題は読み込めません。"), QStringLiteral("エラー"), buttons::ok);
        return;
    }
    // Stands in for the kept flags, which loading does not set: from now on cmdtugi_Click() shows
    // the numbers of each slot it comes to.
    yomikomi = true;
    show_slot(0, true);
    bangou = 0;
    Label1->setText(QStringLiteral("第1問"));
    set_count_label();
}

void frmmondai::cmdhozon_Click()
{
    mkanji2& st = app.st;
    // 9 is the index of the tenth slot. Nine problems give 8 and are refused.
    if (st.mondai_su != 9) {
        app.plat.ask.message(this, QStringLiteral("問題は１０問必ず作成してください。"),
                             QStringLiteral("問題数がたりません。"), buttons::ok);
        return;
    }
    // The problem on the screen may be in the boxes alone, above all the tenth, which
    // cmdtugi_Click() does not store. It has to reach its slot before the set is written.
    store();
    const QString path = app.plat.dlg.save_file(this, app.problem_folder(), set_filter_save, QStringLiteral("ka4"));
    if (!path.isEmpty() && save_from_editor(st, path) != file_error::none) {
        // nothing was replaced and the problems stay in the editor; the teacher
        // must not take the silence for a saved set
        tell_fault(app.plat.ask, this, fault_notice::problem_set_not_saved);
        return;
    }
    st.mondai_su = 0;
    bangou = 0;
    empty_slots();
    empty_boxes();
    set_problem_label();
    Label2->clear();
    Text1->setFocus();
}

void frmmondai::cmdcancel_Click()
{
    // The cover opens first: closing the editor while it is the only screen would end the run.
    app.nav.open_cover();
    close();
}

void frmmondai::mnuend_Click()
{
    app.nav.end_run();
}

void frmmondai::mnusetumei_Click()
{
    // The position counts from 1. The number of characters is that of the kana in the sentence,
    // not of the kanji in the answer: かわ is 2, though 川 is a single character.
    const QString text = QStringLiteral("位置と文字数を入れると、その部分が\r"
                                        "赤く色が変わります。\r"
                                        "\r"
                                        "位置--漢字に変えたい部分が、前から何文字目か。\r"
                                        "　　　先頭なら１です。\r"
                                        "\r"
                                        "文字数--読み仮名の文字数です。\r"
                                        "　　　　「かわ」は、２です。");
    app.plat.ask.message(this, text, QStringLiteral("読んでね"), buttons::ok);
}
