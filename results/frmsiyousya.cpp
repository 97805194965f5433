/*
 * Lets the user choose between learning together, picking a listed learner and entering a new one,
 * and leaves the answer in app.st as kojin and namae. The three option handlers set sentaku to 0,
 * 1 or 2 and show the matching field; Command2_Click reads it to decide what to check before
 * accepting. Names live in the learner store, and the list on screen must keep the same order,
 * since deletion passes a list row to the store. After each change the list is brought back in
 * line with the store.
 */
#include "frmsiyousya.h"

#include "platform/builders.h"
#include "platform/look.h"
#include "platform/fault_notice.h"
#include "platform/layout.h"
#include "saving_notice.h"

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

struct frmsiyousya::tables : rows_of<frmsiyousya> {
    static constexpr face_choice small{&mincho, 12}, large{&mincho, 15.75};
    static constexpr QColor cyan{0, 255, 255};
    static inline const row controls[] = {
        {button{&self::Option1, "Option1", u"みんなで学習する", cyan, u"いろいろな人が自由にするとき", &self::Option1_Click,
                small, Qt::black, option},
         {16, 8, 137, 33}},
        {button{&self::Option2, "Option2", u"学習者をえらぶ", cyan, u"自分だけの学習の記録をつけるとき",
                &self::Option2_Click, small, Qt::black, option},
         {160, 8, 137, 33}},
        {button{&self::Option3, "Option3", u"新しい学習者", cyan, u"学習者が新しくなるとき", &self::Option3_Click, small,
                Qt::black, option},
         {304, 8, 137, 33}},
        {button{&self::cmddel, "cmddel", u"学習者を消す", QColor(255, 0, 255), u"学習者を消します。", &self::cmddel_Click,
                small},
         {304, 48, 137, 33}},
        {box{&self::Text1, "Text1", u"新しい学習者の名前", large}, {16, 48, 217, 33}},
        {list{&self::List1, "List1", u"学習者の一覧", large}, {32, 88, 169, 130}},
        {button{&self::Command2, "Command2", u"決定", QColor(0, 255, 0), u"学習を始めます。", &self::Command2_Click,
                {&mincho, 20.25, true}},
         {264, 104, 153, 105}},
    };

    static inline const menu bar[] = {
        {&self::mnufile, "mnufile", u"えらぶ", {
            {&self::mnuallclear, "mnuallclear", u"学習者をすべて消す", &self::mnuallclear_Click},
            {},
            {&self::mnugakusyu, "mnugakusyu", u"学習をする", &self::Command2_Click},
            {},
            {&self::mnuend, "mnuend", u"おわり", &self::mnuend_Click},
        }},
    };
};

frmsiyousya::frmsiyousya(program& app_, QWidget* parent) : QDialog(parent), app(app_), store(app_.rec().learners())
{
    // a fixed dialog border, no minimise or maximise box, no task-bar entry
    set_up_window(this, {"frmsiyousya", u"学習者を決めよう",
                         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint});
    setSizeGripEnabled(false);

    menu_bar = named<QMenuBar>(this, "menu_bar", nullptr);
    fill_bar(this, menu_bar, tables::bar);
    client = client_area(this, QColor(192, 255, 255));
    fill_controls(this, client, tables::controls);
    exclusive_group(this, {Option1, Option2, Option3});
    Text1->hide();
    List1->hide();
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the name box
    // would press one of them. With that off, Enter acts through the returnPressed connection
    // below.
    for (QPushButton* b : {Option1, Option2, Option3, cmddel, Command2}) b->setAutoDefault(false);
    set_form();

    connect(List1, &QListWidget::itemClicked, this, &frmsiyousya::List1_Click);
    // Covers moving through the list by keyboard, where no click arrives. Row -1 means that
    // nothing is current, as after clear, and must not enable the buttons.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) List1_Click();
    });
    connect(Text1, &QLineEdit::textChanged, this, &frmsiyousya::Text1_Change);
    // Enter after typing a name decides, with the same checks as the button
    connect(Text1, &QLineEdit::returnPressed, this, [this] {
        if (Command2->isEnabled()) Command2_Click();
    });

    fit_under_bar(this, menu_bar, client, QSize(client_width, menu_bar->sizeHint().height() + client_height));
}

void frmsiyousya::set_form()
{
    place_at_design_size(client, tables::controls);
}

// Starts from shared learning with no name, then moves to the learner list if the store has any.
// The list has to be filled before Option2 is selected, because its handler picks the first row.
void frmsiyousya::Form_Load()
{
    centre(this, app.plat.screen);
    store.read();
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
        // With no learners there is nothing to pick or delete, so those controls are put out of
        // reach; new learners can still be entered.
        Option2->hide();
        cmddel->hide();
        mnuallclear->setEnabled(false);
    }
}

// Checking a button from code emits no clicked signal, so the matching handler is run by hand;
// without it sentaku and the visible field would still belong to the previous option.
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
    // setCurrentRow emits nothing when the row is already current, so the buttons are enabled
    // explicitly.
    List1_Click();
}

// Rebuilding the list would lose the selection, so it happens only when the names or their order
// differ.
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
    // With an empty list there is no row to select, and Command2 is left as it was.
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
    // Deciding has to wait for a name; Text1_Change enables the button at the first edit.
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

// Also run from the menu and by Enter, so it checks the choice itself instead of relying on the
// button's state. A path that does not accept leaves the dialog open for another try.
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
        // Without a selected learner there is no name to work under, so the dialog stays open.
        if (st.namae.isEmpty()) return;
        accept();
        return;
    }
    const QString typed = Text1->text();
    // Text1_Change enables the button on any edit, even one that empties the box, so an empty name
    // is stopped here.
    if (typed.isEmpty()) return;
    const add_outcome added = [&] {
        // The notice lives only as long as the store is writing; it is gone before a message box
        // opens below.
        const saving_notice saving(this);
        return store.add(typed);
    }();
    switch (added) {
    case add_outcome::refused:
        // like a character no file name may hold: nothing written, the text stays
        return;
    case add_outcome::same_name:
        app.plat.ask.message(this, QStringLiteral("同じ名前はだめです。"), QStringLiteral("名前を変える。"));
        Text1->clear();
        Text1->setFocus();
        // Must follow clear, whose textChanged signal runs Text1_Change and would switch the
        // button on again.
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
    // The name becomes current only once the store has it, so a failed attempt cannot start a
    // session for a learner who was not added.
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
    // What the store should hold if nobody else touched it: from A, B, C with row 1 chosen, A, C.
    // It is worked out before the removal, because afterwards the store's names have already
    // changed.
    expected.removeAt(row);
    const bool removed = [&] {
        const saving_notice saving(this);
        return store.remove(row);
    }();
    if (!removed) {
        tell_fault(app.plat.ask, this, fault_notice::learner_not_removed);
        show_names_if_changed(store.names());
        return;
    }
    // takeItem hands the item over without freeing it, hence the delete. Removing just that item
    // is enough when the store matches the expected names.
    if (store.names() == expected) delete List1->takeItem(row);
    // another program changed the list meanwhile: show it as it now is
    else show_names_if_changed(store.names());
    if (List1->count() == 0) {
        List1->hide();
        // The last learner is gone: back to shared learning, whose handler also clears the name
        // and disables deletion.
        select_option(Option1);
        Option2->hide();
    } else {
        // Removal may leave another row or none selected; choosing the last one gives the next
        // deletion or start a definite target. With three names left that is row 2.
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
    const bool whole = [&] {
        const saving_notice saving(this);
        return store.remove_all();
    }();
    List1->clear();
    // Refilled from the store and not just cleared, so learners that could not be removed appear
    // again. They stay hidden until Option2 is chosen, which remains available while names are
    // left.
    List1->addItems(store.names());
    List1->hide();
    select_option(Option1);
    if (List1->count() == 0) {
        Option2->hide();
        mnuallclear->setEnabled(false);
    }
    // Told last, when the list already shows who is still there.
    if (!whole) tell_fault(app.plat.ask, this, fault_notice::learner_not_removed);
}

void frmsiyousya::mnuend_Click()
{
    app.nav.end_run();
}

void frmsiyousya::done(int r)
{
    // Option2 and Option3 set kojin before a name is settled. Closing the window at that point
    // would leave a personal session without a learner, so it falls back to shared learning.
    if (app.st.namae.isEmpty()) app.st.kojin = false;
    QDialog::done(r);
}
