#include "frmhyosi.h"

#include "core/records.h"
#include "platform/fault_notice.h"

#include "core/problem_set.h"
#include "core/version.h"
#include "core/scaling.h"
#include "pictures.h"
#include "platform/builders.h"
#include "platform/fonts.h"
#include "platform/layout.h"
#include "platform/look.h"
#include "teacher/tools_api.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include <functional>

namespace {

// The list's current row is only where the keys would start: until a set is
// chosen no row may look chosen, so the current row's frame is drawn only on
// the chosen one.
class choice_only_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected)) option->state &= ~QStyle::State_HasFocus;
    }
};

// Runs `then` once the window's first paint has been handed to the display.
void after_first_paint(QWidget* window, std::function<void()> then)
{
    struct watch : QObject {
        std::function<void()> then;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                o->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] {
                    then();
                    deleteLater();
                });
            }
            return false;
        }
    };
    auto* w = new watch;
    w->then = std::move(then);
    w->setParent(window);
    window->installEventFilter(w);
}

// The drawing is 800 wide; its client area was about 560 high (the lowest
// control ends at 500).
constexpr int design_height = 560;

}

struct frmhyosi::tables : rows_of<frmhyosi> {
    static inline const QColor teal{0, 192, 192}, red{255, 0, 0};
    // Tab takes the table's order, as the screen reads: drill, set, start,
    // then the others. Places in the 800-wide drawing's units, face sizes in points.
    static inline const row controls[] = {
        {button{&self::opyomi, "opyomi", u"よみかた", teal, nullptr, &self::opyomi_Click,
                {&design_face::pgothic, 0, true}, red, option},
         {10, 10, 130, 40}, 16},
        {button{&self::opkaki, "opkaki", u"かきかた", teal, nullptr, &self::opkaki_Click,
                {&design_face::pgothic, 0, true}, red, option},
         {10, 55, 130, 40}, 16},
        // centred: the bold face's taller line moves it down a few pixels only,
        // and measuring the design face's line would load that face at start-up
        {label{&self::lbl1, "lbl1", u"もんだいをえらんでね", {&design_face::gothic, 0, true}, Qt::AlignCenter,
               QColor(0, 0, 255)},
         {100, 40, 600, 40}, 30},
        {list{&self::File1, "File1", u"もんだいの　いちらん", {&design_face::pgothic}}, {100, 100, 300, 350}, 20},
        {widget{make<&self::imghyosi>, "imghyosi", u"ひょうしの　え"}, {500, 100, 250, 250}},
        {button{&self::cmdok, "cmdok", u"がくしゅうをはじめる", QColor(0, 255, 0), nullptr, &self::cmdok_Click,
                {&design_face::gothic, 0, true}},
         {250, 450, 300, 50}, 20},
        {button{&self::cmdsiyosya, "cmdsiyosya", u"学習する人", QColor(255, 255, 255), nullptr,
                &self::cmdsiyosya_Click},
         {50, 450, 150, 50}, 20},
        {button{&self::cmdseiseki, "cmdseiseki", u"成績を見る", QColor(255, 255, 0), nullptr, &self::cmdseiseki_Click},
         {600, 450, 150, 50}, 20},
        {button{&self::cmdmondai, "cmdmondai", u"問題をつくる", QColor(255, 0, 255), nullptr, &self::cmdmondai_Click},
         {600, 380, 150, 50}, 16},
        // the review drill, after the screen's own controls (frmhyosi_nigate.cpp): between the
        // set list and "問題をつくる", on its row, clear of the picture above and the start below;
        // in that button's plain face: a bold gothic here shifted the ink of the cover's bold captions
        {button{&self::cmdnigate, "cmdnigate", u"にがてな かんじ", QColor(255, 192, 128), nullptr,
                &self::cmdnigate_Click},
         {420, 380, 170, 50}, 16},
    };

    static inline const menu bar[] = {
        {&self::mnufile, "mnufile", u"えらぶ(&F)", {
            {&self::mnugakusyu, "mnugakusyu", u"学習をはじめる", &self::cmdok_Click},
            {},
            {&self::mnuotoari, "mnuotoari", u"音をだす", &self::mnuotoari_Click},
            {&self::mnuotonasi, "mnuotonasi", u"音を出さない", &self::mnuotonasi_Click},
            {},
            {&self::mnugakusyusya, "mnugakusyusya", u"学習する人", &self::cmdsiyosya_Click},
            {&self::mnumondai, "mnumondai", u"問題を作る", &self::cmdmondai_Click},
            {&self::mnuseiseki, "mnuseiseki", u"成績を見る", &self::cmdseiseki_Click},
            {},
            {&self::mnuend, "mnuend", u"おわる(&X)", &self::mnuend_Click, QKeySequence(Qt::CTRL | Qt::Key_X)},
        }},
        {&self::mnuseisekisiyou, "mnuseisekisiyou", u"成績表の使用について", {
            {&self::mnuonsiyou, "mnuonsiyou", u"使用する", &self::mnuonsiyou_Click},
            {&self::mnunosiyou, "mnunosiyou", u"使用しない", &self::mnunosiyou_Click},
        }},
        {&self::mnuoption, "mnuoption", u"オプション", {
            {&self::mnumondaihozon, "mnumondaihozon", u"問題の保存場所について", &self::mnumondaihozon_Click},
            {},
            {&self::mnufont, "mnufont", u"フォントの変更", &self::mnufont_Click},
        }},
        {&self::mnusensei, "mnusensei", u"先生", {
            {&self::mnupurinto, "mnupurinto", u"プリントを見る・印刷する…", &self::mnupurinto_Click},
            {&self::mnupdf, "mnupdf", u"プリントをPDFにする…", &self::mnupdf_Click},
            {},
            {&self::mnukurasu, "mnukurasu", u"クラスの成績…", &self::mnukurasu_Click},
            {&self::mnunigate, "mnunigate", u"にがてな かんじの プリント…", &self::mnunigate_Click},
        }},
    };
};

frmhyosi::frmhyosi(program& app_) : QMainWindow(), app(app_)
{
    // fixed border with a close box only; a tool window stays out of the task bar,
    // and still ends the run when it is the last one closed
    set_up_window(this, {"frmhyosi", u"ふでまる。　４年 Ver " FUDEMARU_VERSION,
                         Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint,
                         QColor(255, 255, 128), true});
    // the icon is drawn at every size the window system takes: after the first
    // paint, which the pupil waits for, and the window system does not
    after_first_paint(this, [this] {
        setWindowIcon(fudemaru_icon());
        // every window of the program wears the same icon
        if (QGuiApplication::windowIcon().isNull()) QGuiApplication::setWindowIcon(windowIcon());
    });
    // the window behind is already this yellow: filling the whole display a
    // second time only delayed the first paint
    client = client_area(this);

    fill_controls(this, client, tables::controls);
    mode_group = exclusive_group(this, {opyomi, opkaki});
    opyomi->setChecked(true);
    lbl1->setAttribute(Qt::WA_TranslucentBackground);
    File1->setItemDelegate(new choice_only_delegate(File1));
    connect(File1, &QListWidget::itemSelectionChanged, this, &frmhyosi::File1_Click);
    connect(File1, &QListWidget::itemDoubleClicked, this, &frmhyosi::File1_DblClick);

    fill_bar(this, menuBar(), tables::bar);
    add_yomitori_switch();
}

void frmhyosi::Form_Load()
{
    // 1. the whole display; the scale comes from the client width
    const QSize inner = fill_display(this, app.plat.screen, border::fixed);
    bairitu = float(inner.width()) / 800.0f;
    // On a display wider than 4:3 the width alone would push the bottom row
    // (the start button) below the screen; there the height sets the scale and
    // the drawing is centred.
    const float by_height = float(inner.height()) / float(design_height);
    margin = 0;
    if (by_height < bairitu) {
        bairitu = by_height;
        margin = int16_t((inner.width() - scaled(800, bairitu)) / 2);
    }

    // 2. the sets of the problem folder
    file1_path = app.problem_folder();
    File1_Refresh();

    // 3.
    set_form();
    set_font();

    // 4. sound on, reading drill, no set loaded
    mkanji2& st = app.st;
    st.oto = true;
    st.kakimode = false;
    opyomi->setChecked(true);
    set_chosen = false;
    st.mondai_su = 0;
    clear_sentences(st);
    nyuryoku.clear();

    // 5. (and the start, which waits for a set)
    update_commands();

    File1->setFocus();
    // the form sees every key first, whichever control has the focus
    qApp->installEventFilter(this);
}

void frmhyosi::set_form()
{
    place_rows(client, tables::controls, bairitu, margin);
    // drawn beside the rest of the opening, ready by the first paint
    imghyosi->prepare();
}

void frmhyosi::set_font()
{
    size_rows(client, tables::controls, bairitu);
}

void frmhyosi::File1_Refresh()
{
    File1->clear();
    // a folder typed by hand may be missing, unreadable or relative; a relative
    // one would depend on where the program happened to be started
    if (file1_path.isEmpty() || !QDir::isAbsolutePath(file1_path)) return;
    const QDir dir(file1_path);
    if (!dir.exists() || !dir.isReadable()) return;
    // whatever the case: sets copied from elsewhere are often .KA4. (A name
    // filter would compile a regular expression before the first paint.)
    QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    names.removeIf([](const QString& n) { return !n.endsWith(QLatin1String(".ka4"), Qt::CaseInsensitive); });
    File1->addItems(names);
}

void frmhyosi::update_commands()
{
    cmdok->setEnabled(set_chosen);
    mnugakusyu->setEnabled(set_chosen);
    const bool on = app.st.seiseki_siyou;
    mnuonsiyou->setEnabled(!on);
    mnunosiyou->setEnabled(on);
    mnugakusyusya->setEnabled(on);
    mnuseiseki->setEnabled(on);
    cmdseiseki->setVisible(on);
    cmdsiyosya->setVisible(on);
    // the review reads the learner's remembered answers: with the table off none are
    // kept, the learner cannot be chosen, and a review would never change
    cmdnigate->setVisible(on);
}

void frmhyosi::opyomi_Click()
{
    app.st.kakimode = false;
    if (!File1->selectedItems().isEmpty()) app.nav.drill_may_start();
}

void frmhyosi::opkaki_Click()
{
    app.st.kakimode = true;
    if (!File1->selectedItems().isEmpty()) app.nav.drill_may_start();
}

void frmhyosi::File1_Click()
{
    if (File1->selectedItems().isEmpty()) return;
    set_chosen = true;
    update_commands();
    app.nav.drill_may_start();
}

void frmhyosi::File1_DblClick() { cmdok_Click(); }

void frmhyosi::cmdok_Click()
{
    const QList<QListWidgetItem*> chosen = File1->selectedItems();
    const QString name = chosen.isEmpty() ? QString() : chosen.first()->text();
    const bool readable_folder = QDir::isAbsolutePath(file1_path);
    if (!readable_folder || load_for_drill(app.st, file1_path, name) != file_error::none) {
        app.plat.ask.message(this, QStringLiteral("この問題は読み込めません。"), QStringLiteral("エラー"));
        return;
    }
    app.nav.open_drill(kind_of(app.st));
    close();
}

void frmhyosi::cmdsiyosya_Click() { app.nav.run_learners(this); }

void frmhyosi::cmdseiseki_Click()
{
    app.st.kiroku_mati = false;
    app.nav.run_grade_table(this);
}

void frmhyosi::cmdmondai_Click()
{
    app.nav.open_editor();
    close();
}

void frmhyosi::mnuotoari_Click() { app.st.oto = true; }
void frmhyosi::mnuotonasi_Click() { app.st.oto = false; }

void frmhyosi::mnuonsiyou_Click()
{
    const answer a = app.plat.ask.message(this,
                                          QStringLiteral("成績表を使用するにはMsflxgrd.ocxという\r"
                                                         "ファイルがシステムに必要です。\r"
                                                         "成績表を使用しますか。"),
                                          QStringLiteral("成績表について"), buttons::yes_no);
    if (a != answer::yes) return;
    app.st.seiseki_siyou = true;
    update_commands();
    // the switch holds for this run; the user must know it will not be there next time
    if (!app.rec().settings().write_switch(app.st)) tell_fault(app.plat.ask, this, fault_notice::settings_not_saved);
}

void frmhyosi::mnunosiyou_Click()
{
    app.st.seiseki_siyou = false;
    update_commands();
    if (!app.rec().settings().write_switch(app.st)) tell_fault(app.plat.ask, this, fault_notice::settings_not_saved);
}

void frmhyosi::mnumondaihozon_Click()
{
    app.plat.ask.message(this,
                         QStringLiteral("ここで保存場所を変更すると、\r"
                                        "問題を選ぶ画面では、変更した\r"
                                        "フォルダの中の問題が、自動的に\r"
                                        "表示されるようになります。"),
                         QStringLiteral("保存場所の変更について"));
    app.nav.run_folder_chooser(this);
    file1_path = app.problem_folder();
    File1_Refresh();
}

void frmhyosi::mnufont_Click()
{
    mkanji2& st = app.st;
    const font_choice chosen = app.plat.dlg.choose_font(this, {st.font_name, st.font_bold, st.font_italic});
    st.font_name = chosen.name;
    st.font_bold = chosen.bold;
    st.font_italic = chosen.italic;
    // a settings file that cannot be written ends this quietly
    app.rec().settings().write(st, st.hozon_basyo);
}

void frmhyosi::mnuend_Click() { app.nav.end_run(); }

QString frmhyosi::teacher_set_path()
{
    const QList<QListWidgetItem*> chosen = File1->selectedItems();
    if (!chosen.isEmpty() && QDir::isAbsolutePath(file1_path)) return file_in(file1_path, chosen.first()->text());
    return app.plat.dlg.open_file(this, file1_path, problem_set_filter);
}

void frmhyosi::mnupurinto_Click()
{
    const QString path = teacher_set_path();
    if (path.isEmpty()) return;
    if (teacher_tools* t = reach_teacher_tools(app, this)) t->print_sheets(app, this, path);
}

void frmhyosi::mnupdf_Click()
{
    const QString path = teacher_set_path();
    if (path.isEmpty()) return;
    if (teacher_tools* t = reach_teacher_tools(app, this)) t->save_sheets(app, this, path);
}

void frmhyosi::mnunigate_Click()
{
    if (teacher_tools* t = reach_teacher_tools(app, this)) t->print_review(app, this);
}

void frmhyosi::mnukurasu_Click()
{
    if (teacher_tools* t = reach_teacher_tools(app, this)) t->show_class(app, this);
}

void frmhyosi::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // the keys go here at once, also where no window manager hands out the focus
    activateWindow();
}

void frmhyosi::credit_key(int key)
{
    static const QString letters = QStringLiteral("hikaru");
    const QChar c = (key >= Qt::Key_A && key <= Qt::Key_Z) ? QChar(u'a' + (key - Qt::Key_A)) : QChar();
    if (!c.isNull() && letters.contains(c))
        nyuryoku += c;
    else
        nyuryoku.clear();
    if (nyuryoku.size() > 6) nyuryoku = nyuryoku.right(6);
    if (nyuryoku == letters)
        app.plat.ask.message(this, QStringLiteral("森野　陽"), QStringLiteral("制作"));
}

bool frmhyosi::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != this) return false;
    // a key that a control leaves alone travels on to its parents; count it once,
    // where it first arrives
    QWidget* first = QApplication::focusWidget();
    if (w != (first ? first : this)) return false;

    auto* key = static_cast<QKeyEvent*>(event);
    QPointer<frmhyosi> self(this);
    credit_key(key->key());
    if (!self) return true;

    // Enter presses the focused command button, or else the default one, the
    // start button; the mode options are option buttons, not command buttons
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isEnabled() && b != opyomi && b != opkaki) {
            b->click();
            return true;
        }
        if (cmdok->isEnabled() && cmdok->isVisible()) {
            cmdok_Click();
            return true;
        }
    }
    return false;
}
