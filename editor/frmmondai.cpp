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

const QString set_filter_open = QStringLiteral("漢字問題４年|*.ka4|漢字問題ファイル|*.kam");
const QString set_filter_save = QStringLiteral("漢字問題４年|*.ka4");

// What a character becomes in a set file, or nothing when the file cannot keep
// it: line breaks, control characters, the double quote that ends a text field,
// and whatever code page 932 has no place for.
std::optional<QString> file_safe(char32_t c)
{
    if (c < 0x20 || c == 0x7F || c == u'"' || c == 0x2028 || c == 0x2029) return std::nullopt;
    const QString one = QString::fromUcs4(&c, 1);
    bool lossless = false;
    const QByteArray bytes = cp932::encode(one, &lossless);
    if (!lossless) return std::nullopt;
    // a wave dash or minus from an input method comes back as the code page's own
    return cp932::decode(bytes);
}

QString problem_number(int n)
{
    return QStringLiteral("第 ") + QString::number(n) + QStringLiteral(" 問");
}

}

frmmondai::frmmondai(program& app_) : QMainWindow(), app(app_)
{
    // a small fixed window without a task-bar entry of its own
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // while the editor is the only screen, closing it still ends the run
    setAttribute(Qt::WA_QuitOnClose, true);
    setObjectName(QStringLiteral("frmmondai"));
    setWindowTitle(QStringLiteral("問題を作る"));
    setFont(design_font(form_face, 9));
    build_controls();
    build_menus();
    int height = client_height;
    if (app.words && app.words->available()) {
        // the helps lie below the editor's own controls and menus, which stay as they are
        helps = new problem_helps(centralWidget(), *app.words, Text1, Text2, Text3, Text4);
        helps->setGeometry(0, client_height, client_width, problem_helps::panel_height);
        auto* menu = menuBar()->addMenu(QStringLiteral("てつだい"));
        menu->setObjectName(QStringLiteral("help_menu"));
        QAction* fill = menu->addAction(QStringLiteral("位置と文字数を入れる"));
        fill->setObjectName(QStringLiteral("help_fill"));
        connect(fill, &QAction::triggered, helps, &problem_helps::fill_target);
        height += problem_helps::panel_height;
    }
    centralWidget()->setFixedSize(client_width, height);
    setFixedSize(client_width, height + menuBar()->sizeHint().height());
}

void frmmondai::build_controls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    auto label = [client](QLabel*& l, const char* name, const QString& text, double points, Qt::Alignment align) {
        l = named_label(client, name, text, align | Qt::AlignTop);
        set_face(l, form_face, points);
    };
    auto line_box = [client, this](QLineEdit*& t, const char* name, const QFont& f, const QString& said) {
        t = new QLineEdit(client);
        t->setObjectName(QString::fromLatin1(name));
        t->setFont(f);
        t->setAccessibleName(said);
        t->installEventFilter(this);
    };

    label(Label1, "Label1", QStringLiteral("第１問"), 14.25, Qt::AlignHCenter);
    label(Label2, "Label2", QString(), 12, Qt::AlignLeft);
    set_text_colour(Label2, QColor(255, 0, 0));
    using self = frmmondai;
    fill_buttons<self>(this, {{&self::cmdyomikomu, client, "cmdyomikomu", u"よみこむ", QColor(),
                               u"今まで作った問題をよみこみます。", &self::cmdyomikomu_Click, Qt::black, &form_face, 12}});
    label(Label3, "Label3", QStringLiteral("問題（１０文字まで、漢字にするところはカタカナかひらがなで）"), 12,
          Qt::AlignHCenter);

    Text1 = new QPlainTextEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(design_font(box_face, 20.25));
    Text1->setAccessibleName(QStringLiteral("問題文"));
    Text1->setTabChangesFocus(true);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setWordWrapMode(QTextOption::WrapAnywhere);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->installEventFilter(this);

    label(Label4, "Label4", QStringLiteral("答え（２文字まで）"), 14.25, Qt::AlignHCenter);
    line_box(Text2, "Text2", design_font(box_face, 20.25), QStringLiteral("答え"));
    label(Label5, "Label5", QStringLiteral("位置"), 12, Qt::AlignHCenter);
    line_box(Text3, "Text3", design_font(form_face, 12), QStringLiteral("位置"));
    Text3->setToolTip(QStringLiteral("答えが前から何文字めかを書く"));
    label(Label6, "Label6", QStringLiteral("文字数"), 12, Qt::AlignLeft);
    line_box(Text4, "Text4", design_font(form_face, 12), QStringLiteral("文字数"));
    Text4->setToolTip(QStringLiteral("答えの文字数を書く"));
    // an input method may offer digits first in the two number boxes
    Text3->setInputMethodHints(Qt::ImhPreferNumbers);
    Text4->setInputMethodHints(Qt::ImhPreferNumbers);

    const QColor yellow(255, 255, 0);
    const QColor black = Qt::black;
    fill_buttons<self>(this, {
        {&self::cmdmodoru, client, "cmdmodoru", u"もどる", yellow, u"前の問題にもどります。", &self::cmdmodoru_Click,
         black, &form_face, 12},
        {&self::cmdtugi, client, "cmdtugi", u"次の問題", yellow, u"次の問題を作ります。", &self::cmdtugi_Click, black,
         &form_face, 12},
        {&self::cmdkesu, client, "cmdkesu", u"けす", yellow, u"問題をけします。", &self::cmdkesu_Click, black,
         &form_face, 12},
        {&self::cmdhozon, client, "cmdhozon", u"保存する", QColor(0, 255, 0), u"作った問題を保存します。",
         &self::cmdhozon_Click, black, &form_face, 12},
        {&self::cmdcancel, client, "cmdcancel", u"表紙へ", QColor(0, 255, 255), u"前の画面にもどります。",
         &self::cmdcancel_Click, black, &form_face, 12},
    });
    // Enter belongs to 次の問題 alone
    for (QPushButton* b : {cmdyomikomu, cmdmodoru, cmdtugi, cmdkesu, cmdhozon, cmdcancel}) b->setAutoDefault(false);
    cmdtugi->setDefault(true);

    place_at_design_size({
        {Label1, 16, 8, 121, 25},
        {Label2, 144, 0, 153, 33},
        {cmdyomikomu, 368, 0, 89, 33},
        {Label3, 8, 56, 417, 25},
        {Text1, 8, 80, 457, 49},
        {Label4, 0, 152, 153, 25},
        {Text2, 152, 136, 89, 49},
        {Label5, 256, 152, 57, 33},
        {Text3, 304, 144, 33, 33},
        {Label6, 368, 152, 57, 33},
        {Text4, 424, 144, 33, 33},
        {cmdmodoru, 8, 192, 65, 33},
        {cmdtugi, 80, 192, 105, 33},
        {cmdkesu, 192, 192, 73, 33},
        {cmdhozon, 280, 192, 73, 33},
        {cmdcancel, 368, 192, 65, 33},
    });

    // the boxes in reading order, then the buttons along the bottom, then よみこむ
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, cmdtugi);
    setTabOrder(cmdtugi, cmdmodoru);
    setTabOrder(cmdmodoru, cmdkesu);
    setTabOrder(cmdkesu, cmdhozon);
    setTabOrder(cmdhozon, cmdcancel);
    setTabOrder(cmdcancel, cmdyomikomu);

    connect(Text1, &QPlainTextEdit::textChanged, this, &frmmondai::fit_sentence);
    // every change: the program's fillings tell the boxes how much they hold
    connect(Text2, &QLineEdit::textChanged, this, [this] { fit_line(Text2, 2); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { fit_line(Text3, 1); });
    connect(Text4, &QLineEdit::textChanged, this, [this] { fit_line(Text4, 1); });
}

void frmmondai::build_menus()
{
    QMenuBar* bar = menuBar();
    bar->setFont(design_font(form_face, 9));
    using self = frmmondai;
    mnufile = named_menu(bar, "mnufile", QStringLiteral("えらぶ"));
    fill_menu<self>(this, mnufile, {
        {&self::mnuyomikomu, "mnuyomikomu", u"よみこむ", &self::cmdyomikomu_Click},
        {},
        {&self::mnuhajimekara, "mnuhajimekara", u"はじめから", &self::mnuhajimekara_Click},
        {},
        {&self::mnuhozon, "mnuhozon", u"保存する", &self::cmdhozon_Click},
        {},
        {&self::mnucancel, "mnucancel", u"表紙へ", &self::cmdcancel_Click},
        {},
        {&self::mnuend, "mnuend", u"おわりにする", &self::mnuend_Click},
    });
    mnumondai = named_menu(bar, "mnumondai", QStringLiteral("問題"));
    fill_menu<self>(this, mnumondai, {
        {&self::mnutugi, "mnutugi", u"次の問題", &self::cmdtugi_Click},
        {&self::mnumodoru, "mnumodoru", u"もどる", &self::cmdmodoru_Click},
        {},
        {&self::mnukesu, "mnukesu", u"けす", &self::cmdkesu_Click},
    });

    mnusetumei = bar->addAction(QStringLiteral("位置と文字数について"));
    mnusetumei->setObjectName(QStringLiteral("mnusetumei"));
    connect(mnusetumei, &QAction::triggered, this, &frmmondai::mnusetumei_Click);
}

void frmmondai::Form_Load()
{
    centre(this, app.plat.screen);
    mkanji2& st = app.st;
    yomikomi = false;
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
int characters(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) ++n;
    return n;
}
}

QString frmmondai::fit_box(const QString& text, int limit, int* cursor, int held)
{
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
            if (i + n <= at) ++cut_at;
        }
        i += n;
    }
    // a box that held more than its limit (a loaded set) may keep that much
    const int room = std::max(limit, held);
    while (kept.size() > room) {
        const int drop = cut_at > 0 ? cut_at - 1 : int(kept.size()) - 1;
        kept.removeAt(drop);
        if (cut_at > drop) --cut_at;
    }
    if (cursor) {
        int units = 0;
        for (int i = 0; i < cut_at; ++i) units += int(kept[i].size());
        *cursor = units;
    }
    return kept.join(QString());
}

int16_t frmmondai::box_number(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit()) break;
        value = value * 10 + c.digitValue();
        if (value > 32767) return 32767;
    }
    return int16_t(value);
}

void frmmondai::fit_sentence()
{
    const QString text = Text1->toPlainText();
    if (filling) {
        held[0] = characters(text);
        return;
    }
    int cursor = Text1->textCursor().position();
    const QString fitted = fit_box(text, 10, &cursor, held[0]);
    held[0] = characters(fitted);
    if (fitted == text) return;
    filling = true;
    Text1->setPlainText(fitted);
    QTextCursor c = Text1->textCursor();
    c.setPosition(cursor);
    Text1->setTextCursor(c);
    filling = false;
}

void frmmondai::fit_line(QLineEdit* box, int limit)
{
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
    box->setCursorPosition(cursor);
}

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

void frmmondai::store()
{
    mkanji2& st = app.st;
    st.mondai[bangou] = Text1->toPlainText();
    st.kotae[bangou] = Text2->text();
    st.iti[bangou] = box_number(Text3->text());
    st.mojisu[bangou] = box_number(Text4->text());
}

void frmmondai::show_slot(int slot, bool numbers)
{
    const mkanji2& st = app.st;
    filling = true;
    Text1->setPlainText(st.mondai[slot]);
    Text1->moveCursor(QTextCursor::End);
    Text2->setText(st.kotae[slot]);
    Text3->setText(numbers ? QString::number(st.iti[slot]) : QString());
    Text4->setText(numbers ? QString::number(st.mojisu[slot]) : QString());
    filling = false;
}

void frmmondai::empty_boxes()
{
    filling = true;
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    filling = false;
}

void frmmondai::empty_slots()
{
    clear_slots(app.st);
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
    if (bangou >= 9) {
        Label1->setText(QStringLiteral("第10問"));
        return;
    }
    store();
    ++bangou;
    show_slot(bangou, yomikomi);
    set_problem_label();
    if (bangou >= app.st.mondai_su) app.st.mondai_su = bangou;
    set_count_label();
    Text1->setFocus();
}

void frmmondai::cmdmodoru_Click()
{
    if (bangou < 1) return;
    --bangou;
    show_slot(bangou, true);
    set_problem_label();
}

void frmmondai::cmdkesu_Click()
{
    mkanji2& st = app.st;
    const QString title = QStringLiteral("問題の削除");
    if (bangou == st.mondai_su)
        app.plat.ask.message(this, QStringLiteral("この問題が最後です。"), title, buttons::ok);
    if (app.plat.ask.message(this, QStringLiteral("この問題を消していいですか。もどすことはできません。"), title,
                             buttons::yes_no) != answer::yes)
        return;
    shift_slots_up(st, bangou, st.mondai_su);
    if (st.mondai_su <= 0) {
        Label2->setText(QStringLiteral("問題がありません。"));
        return;
    }
    --st.mondai_su;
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
    if (load_for_editor(st, path) != file_error::none) {
        restore_slots(st, before);
        yomikomi = false;
        app.plat.ask.message(this, QStringLiteral("この問題は読み込めません。"), QStringLiteral("エラー"), buttons::ok);
        return;
    }
    yomikomi = true;
    show_slot(0, true);
    bangou = 0;
    Label1->setText(QStringLiteral("第1問"));
    set_count_label();
}

void frmmondai::cmdhozon_Click()
{
    mkanji2& st = app.st;
    if (st.mondai_su != 9) {
        app.plat.ask.message(this, QStringLiteral("問題は１０問必ず作成してください。"),
                             QStringLiteral("問題数がたりません。"), buttons::ok);
        return;
    }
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
    app.nav.open_cover();
    close();
}

void frmmondai::mnuend_Click()
{
    app.nav.end_run();
}

void frmmondai::mnusetumei_Click()
{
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
