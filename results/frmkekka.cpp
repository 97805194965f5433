/*
 * Shows a score record as a grid, adds a waiting drill result to it and lets the pupil put a name
 * and grade on the newest row. Form_Load either reads the record itself or takes one handed in;
 * after that the grid, kaisu and the record have to agree, with grid row k showing record row k -
 * 1. OK writes the name and grade into the last row and saves, erasing empties the whole record,
 * and both close through done. The same window can be shown again, and showEvent then rebuilds it
 * from the record. The teacher's menu works on the rows as the grid shows them.
 */
#include "frmkekka.h"

#include "core/records.h"
#include "platform/builders.h"
#include "platform/look.h"
#include "platform/grid.h"
#include "platform/fault_notice.h"
#include "platform/layout.h"
#include "saving_notice.h"
#include "teacher/tools_api.h"
#include "core/class_summary.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTimer>

namespace {
const QString& gothic = design_face::gothic;
const QString& pgothic = design_face::pgothic;
// Six parts between the bars, one for each of the grid_cols columns: column 0 numbers the runs,
// and columns 1 to 5 take cells 0 to 4 of a score row.
const QString format_string =
    QStringLiteral("^回　数　|^　　名　　　　前　　　|^学習した日 |^学  年  |^    学 習 し た 内 容 　　   |>得　点   ");
constexpr int window_width = 640;
constexpr int window_height = 480;
constexpr int grid_rows = 104;
constexpr int grid_cols = 6;
}

// Both public constructors end in the private one; a null record there means that Form_Load has to
// read one itself.
frmkekka::frmkekka(program& app_, QWidget* parent) : frmkekka(app_, nullptr, parent) {}

frmkekka::frmkekka(program& app_, score_book& loaded, QWidget* parent) : frmkekka(app_, &loaded, parent) {}

// The rows are used twice, to create the controls in the constructor and to place them in
// set_form, so a position is changed here alone. The grade buttons stand outside and are placed by
// hand.
struct frmkekka::tables : rows_of<frmkekka> {
    static constexpr face_choice small{&pgothic, 9};

    static QWidget* grid(frmkekka& f, QWidget* parent) { return f.Grid1 = new flex_grid(grid_rows, grid_cols, parent); }

    // the name, then the grades' options (made in the constructor), then these
    static inline const row name_row[] = {
        {label{&self::lblnamae, "lblnamae", nullptr, small}, {50, 20, 200, 20}},
        {box{&self::txtnamae, "txtnamae", u"なまえ", small, nullptr, Qt::ImhNone, keys_to_form}, {300, 20, 150, 20}},
    };
    static inline const row table_and_buttons[] = {
        {widget{grid, "Grid1", u"せいせきの表", {&gothic, 9}}, {30, 80, 580, 260}},
        {button{&self::cmdkesu, "cmdkesu", u"けす", QColor(255, 255, 0), nullptr, &self::cmdkesu_Click, small},
         {250, 350, 100, 40}},
        {button{&self::cmdok, "cmdok", u"OK", QColor(0, 255, 0), nullptr, &self::cmdok_Click, small},
         {400, 350, 100, 40}},
    };

    static inline const menu bar[] = {
        {&self::mnufile, "mnufile", u"えらぶ(&F)", {
            {&self::mnukesu, "mnukesu", u"せいせきをけす(&K)", &self::cmdkesu_Click, QKeySequence(Qt::CTRL | Qt::Key_K)},
            {&self::mnuend, "mnuend", u"おわる(&X)", &self::cmdok_Click, QKeySequence(Qt::CTRL | Qt::Key_X)},
        }},
        {nullptr, "mnuhelp", u"つかいかた(&H)", {}, &self::mnuhelp, &self::mnuhelp_Click},
        {&self::mnusensei, "mnusensei", u"先生", {
            {&self::mnugurafu, "mnugurafu", u"グラフを見る…", &self::mnugurafu_Click},
            {&self::mnucsv, "mnucsv", u"この記録をCSVにする…", &self::mnucsv_Click},
            {},
            {&self::mnukurasu, "mnukurasu", u"クラスの成績…", &self::mnukurasu_Click},
        }},
    };
};

frmkekka::frmkekka(program& app_, score_book* loaded, QWidget* parent)
    : QDialog(parent), app(app_), record(loaded), preloaded(loaded != nullptr)
{
    set_up_window(this, {"frmkekka", u"ふでまる　４ねん　せいせきだよ",
                         Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint});
    setFont(design_font(gothic, 9));
    menu_bar = named<QMenuBar>(this, "menu_bar", nullptr);
    fill_bar(this, menu_bar, tables::bar);
    client = client_area(this);

    fill_controls(this, client, tables::name_row);
    QButtonGroup* grades = exclusive_group(this, {});
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "op1(" + QByteArray::number(i) + ")";
        op1[i] = option_button(client, name.constData(), i == 0 ? QStringLiteral("１年生") : QString(),
                               QColor(255, 0, 255));
        op1[i]->setAutoDefault(false);
        set_face(op1[i], pgothic, 9);
        grades->addButton(op1[i], i);
        connect(op1[i], &QPushButton::clicked, this, [this, i] { op1_Click(i); });
        // The buttons after the first have no text yet; set_form names and shows them.
        if (i > 0) op1[i]->hide();
    }
    fill_controls(this, client, tables::table_and_buttons);
    cmdkesu->setAutoDefault(false);
    cmdok->setDefault(true);

    fit_under_bar(this, menu_bar, client, QSize(window_width, window_height));
}

// The caller owns the dialog through the returned pointer, so deletion on close has to be off, or
// closing would free it a second time. The record is not owned and must outlive the table.
std::unique_ptr<QDialog> load_score_table(program& app, score_book& kiroku, QWidget* parent)
{
    auto table = std::make_unique<frmkekka>(app, kiroku, parent);
    table->Form_Load();
    table->setAttribute(Qt::WA_DeleteOnClose, false);
    return table;
}

// The leading :: picks the free function; without it the call would find this member again and
// recurse without end.
void frmkekka::set_cont(QWidget* cont, int16_t co_width, int16_t co_height, int16_t co_left, int16_t co_top)
{
    ::set_cont(cont, co_width, co_height, co_left, co_top);
}

void frmkekka::Form_Load()
{
    // 640 x 480 is the outside, a window manager's frame included; the controls
    // keep their pixel places inside what is left
    fit_under_bar(this, menu_bar, client,
                  centre_outer(this, app.plat.screen, QSize(window_width, window_height), border::fixed));
    set_form();
    set_grid();
    // A record handed in already holds its newest result, so adding the waiting one here would
    // enter it twice. Otherwise the order matters: reading sets record and the default grade,
    // adding uses both, and saving comes last.
    if (preloaded) {
        show_rows();
        take_defaults(record->loaded_defaults());
    } else {
        seiseki_yomi();
        if (app.st.kiroku_mati) {
            seiseki_tuika();
            seiseki_hozon();
        }
    }
    lblnamae->setText(QStringLiteral("あなたの名前をかいてね。"));
    // Comes after the defaults, so a chosen learner's own name replaces the one taken from the
    // record.
    if (app.st.kojin) txtnamae->setText(app.st.namae);
    closed = false;
}

void frmkekka::set_form()
{
    place_at_design_size(client, tables::name_row);
    for (int i = 0; i < 6; ++i) {
        set_cont(op1[i], 50, 20, int16_t(50 + 50 * i), 50);
        op1[i]->setText(grade_text(i));
        op1[i]->show();
    }
    place_at_design_size(client, tables::table_and_buttons);
    select_grade(0);
}

void frmkekka::set_grid()
{
    Grid1->set_format_string(format_string);
    for (int k = 1; k <= 101; ++k) Grid1->set_text(k, 0, QString::number(k) + QStringLiteral("回目"));
}

// setChecked does not emit clicked, so the handler is called directly to bring gakunen into step.
// The button must have its text by then, because gakunen is copied from it.
void frmkekka::select_grade(int index)
{
    op1[index]->setChecked(true);
    op1_Click(index);
}

void frmkekka::op1_Click(int index)
{
    gakunen = op1[index]->text();
}

void frmkekka::take_defaults(const entry_defaults& d)
{
    // An empty record has no last entry to take a name or grade from; the fields keep what they
    // had.
    if (kaisu <= 0) return;
    txtnamae->setText(d.name);
    // a grade no button carries (a file edited by hand) falls back to the first
    select_grade(d.grade);
}

// Sets kaisu from the record and copies the cells beneath the headings. With kaisu 3, grid rows 1
// to 3 show rows[0] to rows[2], and whatever an earlier showing left from row 4 on is blanked.
void frmkekka::show_rows()
{
    kaisu = record ? record->kaisu() : 0;
    if (!record) return;
    const std::vector<score_row>& rows = record->rows();
    for (int k = 1; k <= max_result_rows; ++k)
        for (int c = 1; c <= 5; ++c) {
            if (k <= kaisu) Grid1->set_text(k, c, rows[k - 1].cell(c - 1));
            // rows past the record are emptied, not filled with empty cells
            else if (!Grid1->text(k, c).isEmpty()) Grid1->set_text(k, c, QString());
        }
}

void frmkekka::seiseki_yomi()
{
    // own keeps the book alive while record merely points to it, so the rest of the code need not
    // care which of the two ways the record came.
    own = app.rec().scores().open(app.st);
    record = own.get();
    show_rows();
    take_defaults(record->loaded_defaults());
}

void frmkekka::seiseki_tuika()
{
    // the table has no row beyond its last; only a damaged file fills it
    if (!record || kaisu >= max_result_rows) return;
    // The day is asked for once, so hiduke and the stored result cannot fall on different dates
    // around midnight.
    const QDate today = app.plat.clock.today();
    hiduke = short_date(today);
    record->add(drill_result(app.st, today, grade_index(gakunen)));
    kaisu = record->kaisu();
    // add puts the result at the end: with four rows before, kaisu is now 5 and rows().back()
    // fills grid row 5.
    for (int c = 1; c <= 5; ++c) Grid1->set_text(kaisu, c, record->rows().back().cell(c - 1));
}

void frmkekka::seiseki_hozon()
{
    // the file keeps what it held; the pupil must know this result is not in it
    const saving_notice saving(this);
    // a table closed before it read anything has nothing to save
    if (!record) return;
    const save_outcome o = record->save();
    if (o == save_outcome::failed || o == save_outcome::busy) tell_not_saved();
}

// Picks a window the pupil can see for the message. After OK this dialog is already hidden, so the
// parent carries it; if neither is visible, the message waits for the event loop. The timer is
// tied to this dialog and is dropped if the dialog is destroyed first.
void frmkekka::tell_not_saved()
{
    QWidget* over = isVisible() ? this : parentWidget();
    if (over && over->isVisible()) {
        tell_fault(app.plat.ask, over, fault_notice::score_not_saved);
        return;
    }
    // loaded hidden while the score screen opens: say it once that screen is up
    QTimer::singleShot(0, this, [this] {
        QWidget* p = parentWidget();
        tell_fault(app.plat.ask, p && p->isVisible() ? p : nullptr, fault_notice::score_not_saved);
    });
}

void frmkekka::cmdok_Click()
{
    hide();
    // Name and grade belong to the newest result alone; older rows stay as they are. show_rows
    // leaves kaisu at 0 when there is no record, so record is set whenever this branch is reached
    // after loading.
    if (kaisu > 0) {
        record->set_newest(txtnamae->text(), grade_index(gakunen));
        Grid1->set_text(kaisu, 1, txtnamae->text());
        Grid1->set_text(kaisu, 3, gakunen);
    }
    seiseki_hozon();
    accept();
}

void frmkekka::cmdkesu_Click()
{
    if (app.plat.ask.message(this, QStringLiteral("成績を消していいですか。"), QStringLiteral("ペンギンノート"),
                             buttons::yes_no)
        != answer::yes)
        return;
    // a record that could not be erased is still the record: the table stays as it is
    const bool erased = [this] {
        // The inner scope ends the saving notice before the failure message below opens.
        const saving_notice saving(this);
        return record && record->erase() == file_error::none;
    }();
    if (!erased) {
        tell_fault(app.plat.ask, this, fault_notice::score_not_erased);
        return;
    }
    kaisu = 0;
    // A result still waiting goes with the record; left set, the flag would make the next
    // Form_Load add it to the emptied one.
    app.st.kiroku_mati = false;
    accept();
}

void frmkekka::mnuhelp_Click()
{
    app.plat.ask.message(this, QStringLiteral("成績は１００回まで記録できます\r成績を部分的に消すことはできません。"),
                         QStringLiteral("成績について"));
}

// Reads the grid back instead of the record, so the teacher's tools get exactly the text on
// screen. Row 0 is skipped as the heading.
std::vector<score_row> frmkekka::shown_rows() const
{
    std::vector<score_row> rows;
    for (int k = 1; k <= kaisu && k < Grid1->rows(); ++k)
        rows.emplace_back(Grid1->text(k, 1), Grid1->text(k, 2), Grid1->text(k, 3), Grid1->text(k, 4), Grid1->text(k, 5));
    return rows;
}

void frmkekka::mnugurafu_Click()
{
    if (teacher_tools* t = reach_teacher_tools(app, this))
        t->show_graph(app, this, app.st.kojin ? app.st.namae : shared_learner_label, shown_rows());
}

void frmkekka::mnucsv_Click()
{
    if (teacher_tools* t = reach_teacher_tools(app, this))
        t->export_record(app, this, app.st.kojin ? app.st.namae : shared_learner_label, shown_rows());
}

void frmkekka::mnukurasu_Click()
{
    if (teacher_tools* t = reach_teacher_tools(app, this)) t->show_class(app, this);
}

void frmkekka::Form_Activate()
{
    // The call was queued by showEvent, and the window may have been closed before it ran.
    if (!isVisible()) return;
    if (kaisu > max_saved_results)
        app.plat.ask.message(this, QStringLiteral("これ以上成績を保存できません。\r今までの成績を消してね。"),
                             QStringLiteral("いっぱいだよ"));
}

void frmkekka::show_again()
{
    // as if opened anew on what the record now holds: unsaved edits are gone
    show_rows();
    // take_defaults does nothing for an empty record, so the name and grade are reset first;
    // otherwise the last showing's entries would remain.
    txtnamae->clear();
    select_grade(0);
    if (record) take_defaults(defaults_of(record->rows()));
    if (app.st.kojin) txtnamae->setText(app.st.namae);
}

void frmkekka::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, such as restoring a minimised window; it
    // must not discard edits or repeat the notice.
    if (e->spontaneous()) return;
    if (closed) show_again();
    closed = false;
    // after the window is up, like the form's Activate
    QMetaObject::invokeMethod(this, &frmkekka::Form_Activate, Qt::QueuedConnection);
}

bool frmkekka::eventFilter(QObject* watched, QEvent* e)
{
    // The name box claims Ctrl+X (cut) and Ctrl+K (delete to the end) for itself;
    // the menu's shortcuts win there as everywhere else in the table.
    if (watched == txtnamae && e->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(e)->keyCombination());
        if (pressed == mnuend->shortcut() || pressed == mnukesu->shortcut()) {
            e->ignore();
            // Returning true keeps the event from the line edit, which would accept it and so
            // claim the key; left ignored, the key goes on to the menu's shortcut.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmkekka::done(int r)
{
    // accept arrives here as well, but a plain hide does not, so hiding alone leaves the entries
    // alone at the next show.
    closed = true;
    QDialog::done(r);
}
