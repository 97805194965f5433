#include "frmsiyousya.h"

#include "platform/builders.h"
#include "platform/look.h"
#include "platform/fault_notice.h"
#include "platform/layout.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {
const QString& mincho = design_face::mincho;
constexpr int client_width = 456;
constexpr int client_height = 246;
}

frmsiyousya::frmsiyousya(program& app_, QWidget* parent) : QDialog(parent), app(app_)
{
    setObjectName(QStringLiteral("frmsiyousya"));
    setWindowTitle(QStringLiteral("学習者を決めよう"));
    // a fixed dialog border, no minimise or maximise box, no task-bar entry
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);

    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(QStringLiteral("menu_bar"));
    mnufile = named_menu(menu_bar, "mnufile", QStringLiteral("えらぶ"));
    using self = frmsiyousya;
    fill_menu<self>(this, mnufile, {
        {&self::mnuallclear, "mnuallclear", u"学習者をすべて消す", &self::mnuallclear_Click},
        {},
        {&self::mnugakusyu, "mnugakusyu", u"学習をする", &self::Command2_Click},
        {},
        {&self::mnuend, "mnuend", u"おわり", &self::mnuend_Click},
    });

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    QPalette back = client->palette();
    back.setColor(QPalette::Window, QColor(192, 255, 255));
    client->setPalette(back);

    const QColor cyan(0, 255, 255), black = Qt::black;
    fill_buttons<self>(this, {
        {&self::Option1, client, "Option1", u"みんなで学習する", cyan, u"いろいろな人が自由にするとき",
         &self::Option1_Click, black, &mincho, 12, false, true},
        {&self::Option2, client, "Option2", u"学習者をえらぶ", cyan, u"自分だけの学習の記録をつけるとき",
         &self::Option2_Click, black, &mincho, 12, false, true},
        {&self::Option3, client, "Option3", u"新しい学習者", cyan, u"学習者が新しくなるとき", &self::Option3_Click,
         black, &mincho, 12, false, true},
    });
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QPushButton* b : {Option1, Option2, Option3}) group->addButton(b);

    fill_buttons<self>(this, {{&self::cmddel, client, "cmddel", u"学習者を消す", QColor(255, 0, 255),
                               u"学習者を消します。", &self::cmddel_Click, black, &mincho, 12}});

    Text1 = new QLineEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("新しい学習者の名前"));
    set_face(Text1, mincho, 15.75);
    Text1->hide();

    List1 = new QListWidget(client);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("学習者の一覧"));
    set_face(List1, mincho, 15.75);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->hide();

    fill_buttons<self>(this, {{&self::Command2, client, "Command2", u"決定", QColor(0, 255, 0), u"学習を始めます。",
                               &self::Command2_Click, black, &mincho, 20.25, true}});
    for (QPushButton* b : {Option1, Option2, Option3, cmddel, Command2}) b->setAutoDefault(false);

    place_at_design_size({
        {Option1, 16, 8, 137, 33},
        {Option2, 160, 8, 137, 33},
        {Option3, 304, 8, 137, 33},
        {cmddel, 304, 48, 137, 33},
        {Text1, 16, 48, 217, 33},
        {List1, 32, 88, 169, 130},
        {Command2, 264, 104, 153, 105},
    });

    connect(List1, &QListWidget::itemClicked, this, &frmsiyousya::List1_Click);
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) List1_Click();
    });
    connect(Text1, &QLineEdit::textChanged, this, &frmsiyousya::Text1_Change);
    // Enter after typing a name decides, with the same checks as the button
    connect(Text1, &QLineEdit::returnPressed, this, [this] {
        if (Command2->isEnabled()) Command2_Click();
    });

    const int bar = menu_bar->sizeHint().height();
    menu_bar->setGeometry(0, 0, client_width, bar);
    client->setGeometry(0, bar, client_width, client_height);
    setFixedSize(client_width, bar + client_height);
}

void frmsiyousya::Form_Load()
{
    centre(this, app.plat.screen);
    store.read(app.program_folder);
    List1->clear();
    List1->addItems(store.names());
    select_option(Option1);
    app.st.kojin = false;
    app.st.namae.clear();
    sentaku = 0;
    if (List1->count() != 0) {
        app.st.kojin = true;
        select_option(Option2);
        sentaku = 1;
    } else {
        Option2->hide();
        cmddel->hide();
        mnuallclear->setEnabled(false);
    }
}

void frmsiyousya::select_option(QPushButton* option)
{
    option->setChecked(true);
    if (option == Option1) Option1_Click();
    else if (option == Option2) Option2_Click();
    else Option3_Click();
}

void frmsiyousya::select_name(int row)
{
    List1->setCurrentRow(row);
    List1_Click();
}

void frmsiyousya::show_names_if_changed(const QStringList& names)
{
    QStringList shown;
    for (int i = 0; i < List1->count(); ++i) shown << List1->item(i)->text();
    if (shown == names) return;
    List1->clear();
    List1->addItems(names);
}

void frmsiyousya::Option1_Click()
{
    app.st.kojin = false;
    sentaku = 0;
    app.st.namae.clear();
    Command2->setEnabled(true);
    cmddel->setEnabled(false);
    Text1->hide();
    List1->hide();
}

void frmsiyousya::Option2_Click()
{
    app.st.kojin = true;
    sentaku = 1;
    Text1->hide();
    if (List1->count() >= 1) {
        List1->show();
        select_name(0);
        Command2->setEnabled(true);
    }
}

void frmsiyousya::Option3_Click()
{
    app.st.kojin = true;
    sentaku = 2;
    Command2->setEnabled(false);
    cmddel->setEnabled(false);
    Text1->show();
    Text1->setFocus();
}

void frmsiyousya::List1_Click()
{
    Command2->setEnabled(true);
    mnugakusyu->setEnabled(true);
    cmddel->setEnabled(true);
}

void frmsiyousya::Text1_Change()
{
    Command2->setEnabled(true);
    mnugakusyu->setEnabled(true);
}

void frmsiyousya::Command2_Click()
{
    mkanji2& st = app.st;
    if (sentaku == 0) {
        st.namae.clear();
        accept();
        return;
    }
    if (sentaku == 1) {
        const QList<QListWidgetItem*> chosen = List1->selectedItems();
        st.namae = chosen.isEmpty() ? QString() : chosen.front()->text();
        if (st.namae.isEmpty()) return;
        accept();
        return;
    }
    const QString typed = Text1->text();
    if (typed.isEmpty()) return;
    switch (store.add(app.program_folder, typed)) {
    case add_outcome::refused:
        // like a character no file name may hold: nothing written, the text stays
        return;
    case add_outcome::same_name:
        app.plat.ask.message(this, QStringLiteral("同じ名前はだめです。"), QStringLiteral("名前を変える。"));
        Text1->clear();
        Text1->setFocus();
        Command2->setEnabled(false);
        st.namae.clear();
        return;
    case add_outcome::not_saved:
        // a folder that is read-only or full, a name too long for a file: nothing is added
        tell_fault(app.plat.ask, this, fault_notice::learner_not_saved);
        return;
    case add_outcome::added:
        break;
    }
    st.namae = typed;
    List1->addItem(typed);
    accept();
}

void frmsiyousya::cmddel_Click()
{
    if (app.plat.ask.message(this, QStringLiteral("消していいですか。"), QStringLiteral("学習者の削除"),
                             buttons::yes_no)
        != answer::yes)
        return;
    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    if (chosen.isEmpty()) return;
    const int row = List1->row(chosen.front());
    // a file the folder will not let go of, a list not rewritten: the learner stays
    QStringList expected = store.names();
    expected.removeAt(row);
    if (!store.remove(app.program_folder, row)) {
        tell_fault(app.plat.ask, this, fault_notice::learner_not_removed);
        show_names_if_changed(store.names());
        return;
    }
    if (store.names() == expected) delete List1->takeItem(row);
    // another program changed the list meanwhile: show it as it now is
    else show_names_if_changed(store.names());
    if (List1->count() == 0) {
        List1->hide();
        select_option(Option1);
        Option2->hide();
    } else {
        select_name(List1->count() - 1);
    }
}

void frmsiyousya::mnuallclear_Click()
{
    if (app.plat.ask.message(this, QStringLiteral("消していいですか。"), QStringLiteral("学習者をすべて削除"),
                             buttons::yes_no)
        != answer::yes)
        return;
    // a learner whose file cannot be deleted stays listed, with the results
    const bool whole = store.remove_all(app.program_folder);
    List1->clear();
    List1->addItems(store.names());
    List1->hide();
    select_option(Option1);
    if (List1->count() == 0) {
        Option2->hide();
        mnuallclear->setEnabled(false);
    }
    if (!whole) tell_fault(app.plat.ask, this, fault_notice::learner_not_removed);
}

void frmsiyousya::mnuend_Click()
{
    app.nav.end_run();
}

void frmsiyousya::done(int r)
{
    if (app.st.namae.isEmpty()) app.st.kojin = false;
    QDialog::done(r);
}
