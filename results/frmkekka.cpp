#include "frmkekka.h"

#include "platform/builders.h"
#include "platform/look.h"
#include "platform/grid.h"
#include "platform/fault_notice.h"
#include "platform/layout.h"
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
const QString format_string =
    QStringLiteral("^回　数　|^　　名　　　　前　　　|^学習した日 |^学  年  |^    学 習 し た 内 容 　　   |>得　点   ");
constexpr int window_width = 640;
constexpr int window_height = 480;
constexpr int grid_rows = 104;
constexpr int grid_cols = 6;

// The menu bar on top, the controls' area below it, in a window of this inside.
void fit_inside(QWidget* form, QMenuBar* menu_bar, QWidget* client, QSize inside)
{
    const int bar = menu_bar->sizeHint().height();
    menu_bar->setGeometry(0, 0, inside.width(), bar);
    client->setGeometry(0, bar, inside.width(), inside.height() - bar);
    form->setFixedSize(inside);
}
}

frmkekka::frmkekka(program& app_, QWidget* parent) : frmkekka(app_, nullptr, parent) {}

frmkekka::frmkekka(program& app_, score_record& loaded, QWidget* parent) : frmkekka(app_, &loaded, parent) {}

frmkekka::frmkekka(program& app_, score_record* loaded, QWidget* parent)
    : QDialog(parent), app(app_), record(loaded ? *loaded : own), preloaded(loaded != nullptr)
{
    setObjectName(QStringLiteral("frmkekka"));
    setWindowTitle(QStringLiteral("ふでまる　４ねん　せいせきだよ"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(design_font(gothic, 9));

    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(QStringLiteral("menu_bar"));
    mnufile = named_menu(menu_bar, "mnufile", QStringLiteral("えらぶ(&F)"));
    using self = frmkekka;
    fill_menu<self>(this, mnufile, {
        {&self::mnukesu, "mnukesu", u"せいせきをけす(&K)", &self::cmdkesu_Click, QKeySequence(Qt::CTRL | Qt::Key_K)},
        {&self::mnuend, "mnuend", u"おわる(&X)", &self::cmdok_Click, QKeySequence(Qt::CTRL | Qt::Key_X)},
    });
    mnuhelp = menu_bar->addAction(QStringLiteral("つかいかた(&H)"));
    mnuhelp->setObjectName(QStringLiteral("mnuhelp"));
    mnusensei = named_menu(menu_bar, "mnusensei", QStringLiteral("先生"));
    fill_menu<self>(this, mnusensei, {
        {&self::mnugurafu, "mnugurafu", u"グラフを見る…", &self::mnugurafu_Click},
        {&self::mnucsv, "mnucsv", u"この記録をCSVにする…", &self::mnucsv_Click},
        {},
        {&self::mnukurasu, "mnukurasu", u"クラスの成績…", &self::mnukurasu_Click},
    });

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));

    fill_labels<self>(this, {{&self::lblnamae, client, "lblnamae", nullptr, Qt::Alignment(), QColor(), QColor(),
                              &pgothic, 9}});

    txtnamae = new QLineEdit(client);
    txtnamae->setObjectName(QStringLiteral("txtnamae"));
    txtnamae->setAccessibleName(QStringLiteral("なまえ"));
    set_face(txtnamae, pgothic, 9);
    txtnamae->installEventFilter(this);

    auto* grades = new QButtonGroup(this);
    grades->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "op1(" + QByteArray::number(i) + ")";
        QPushButton* b = option_button(client, name.constData(), i == 0 ? QStringLiteral("１年生") : QString(),
                                       QColor(255, 0, 255));
        op1[i] = b;
        b->setAutoDefault(false);
        set_face(b, pgothic, 9);
        grades->addButton(b, i);
        connect(b, &QPushButton::clicked, this, [this, i] { op1_Click(i); });
        if (i > 0) b->hide();
    }

    Grid1 = new flex_grid(grid_rows, grid_cols, client);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setAccessibleName(QStringLiteral("せいせきの表"));
    set_face(Grid1, gothic, 9);

    fill_buttons<self>(this, {
        {&self::cmdkesu, client, "cmdkesu", u"けす", QColor(255, 255, 0), nullptr, &self::cmdkesu_Click, Qt::black,
         &pgothic, 9},
        {&self::cmdok, client, "cmdok", u"OK", QColor(0, 255, 0), nullptr, &self::cmdok_Click, Qt::black, &pgothic, 9},
    });
    cmdkesu->setAutoDefault(false);
    cmdok->setDefault(true);

    connect(mnuhelp, &QAction::triggered, this, &frmkekka::mnuhelp_Click);

    fit_inside(this, menu_bar, client, QSize(window_width, window_height));
}

std::unique_ptr<QDialog> load_score_table(program& app, score_record& kiroku, QWidget* parent)
{
    auto table = std::make_unique<frmkekka>(app, kiroku, parent);
    table->Form_Load();
    table->setAttribute(Qt::WA_DeleteOnClose, false);
    return table;
}

QString frmkekka::current_file() const
{
    return current_score_file(app.st, app.program_folder);
}

void frmkekka::set_cont(QWidget* cont, int16_t co_width, int16_t co_height, int16_t co_left, int16_t co_top)
{
    ::set_cont(cont, co_width, co_height, co_left, co_top);
}

void frmkekka::Form_Load()
{
    // 640 x 480 is the outside, a window manager's frame included; the controls
    // keep their pixel places inside what is left
    fit_inside(this, menu_bar, client,
               centre_outer(this, app.plat.screen, QSize(window_width, window_height), border::fixed));
    set_form();
    set_grid();
    if (preloaded) {
        show_rows();
        take_defaults(record.loaded_defaults());
    } else {
        seiseki_yomi();
        if (app.st.kiroku_mati) {
            seiseki_tuika();
            seiseki_hozon();
        }
    }
    lblnamae->setText(QStringLiteral("あなたの名前をかいてね。"));
    if (app.st.kojin) txtnamae->setText(app.st.namae);
    closed = false;
}

void frmkekka::set_form()
{
    set_cont(lblnamae, 200, 20, 50, 20);
    set_cont(txtnamae, 150, 20, 300, 20);
    for (int i = 0; i < 6; ++i) {
        set_cont(op1[i], 50, 20, int16_t(50 + 50 * i), 50);
        op1[i]->setText(grade_text(i));
        op1[i]->show();
    }
    set_cont(Grid1, 580, 260, 30, 80);
    set_cont(cmdkesu, 100, 40, 250, 350);
    set_cont(cmdok, 100, 40, 400, 350);
    select_grade(0);
}

void frmkekka::set_grid()
{
    Grid1->set_format_string(format_string);
    for (int k = 1; k <= 101; ++k) Grid1->set_text(k, 0, QString::number(k) + QStringLiteral("回目"));
}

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
    if (kaisu <= 0) return;
    txtnamae->setText(d.name);
    // a grade no button carries (a file edited by hand) falls back to the first
    select_grade(d.grade);
}

void frmkekka::show_rows()
{
    kaisu = record.kaisu();
    const std::vector<score_row>& rows = record.rows();
    for (int k = 1; k <= max_result_rows; ++k)
        for (int c = 1; c <= 5; ++c) {
            if (k <= kaisu) Grid1->set_text(k, c, rows[k - 1][c - 1]);
            // rows past the record are emptied, not filled with empty cells
            else if (!Grid1->text(k, c).isEmpty()) Grid1->set_text(k, c, QString());
        }
}

void frmkekka::seiseki_yomi()
{
    record.load(current_file());
    show_rows();
    take_defaults(record.loaded_defaults());
}

void frmkekka::seiseki_tuika()
{
    // the table has no row beyond its last; only a damaged file fills it
    if (kaisu >= max_result_rows) return;
    const QDate today = app.plat.clock.today();
    hiduke = short_date(today);
    record.add(drill_result(app.st, today, gakunen));
    kaisu = record.kaisu();
    for (int c = 1; c <= 5; ++c) Grid1->set_text(kaisu, c, record.rows().back()[c - 1]);
}

void frmkekka::seiseki_hozon()
{
    // the file keeps what it held; the pupil must know this result is not in it
    const save_outcome o = record.save();
    if (o == save_outcome::failed || o == save_outcome::busy) tell_not_saved();
}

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
    if (kaisu > 0) {
        record.set_newest(txtnamae->text(), gakunen);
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
    if (record.erase() != file_error::none) {
        tell_fault(app.plat.ask, this, fault_notice::score_not_erased);
        return;
    }
    kaisu = 0;
    app.st.kiroku_mati = false;
    accept();
}

void frmkekka::mnuhelp_Click()
{
    app.plat.ask.message(this, QStringLiteral("成績は１００回まで記録できます\r成績を部分的に消すことはできません。"),
                         QStringLiteral("成績について"));
}

std::vector<score_row> frmkekka::shown_rows() const
{
    std::vector<score_row> rows;
    for (int k = 1; k <= kaisu && k < Grid1->rows(); ++k) {
        score_row row;
        for (int c = 1; c <= 5; ++c) row[c - 1] = Grid1->text(k, c);
        rows.push_back(row);
    }
    return rows;
}

void frmkekka::mnugurafu_Click()
{
    if (teacher_tools* t = reach_teacher_tools(app, this))
        t->show_graph(app, this, app.st.kojin ? app.st.namae : shared_learner_label, shown_rows());
}

void frmkekka::mnucsv_Click()
{
    if (teacher_tools* t = reach_teacher_tools(app, this)) t->export_record(app, this, shown_rows());
}

void frmkekka::mnukurasu_Click()
{
    if (teacher_tools* t = reach_teacher_tools(app, this)) t->show_class(app, this);
}

void frmkekka::Form_Activate()
{
    if (!isVisible()) return;
    if (kaisu > max_saved_results)
        app.plat.ask.message(this, QStringLiteral("これ以上成績を保存できません。\r今までの成績を消してね。"),
                             QStringLiteral("いっぱいだよ"));
}

void frmkekka::show_again()
{
    // as if opened anew on what the record now holds: unsaved edits are gone
    show_rows();
    txtnamae->clear();
    select_grade(0);
    take_defaults(defaults_of(record.rows()));
    if (app.st.kojin) txtnamae->setText(app.st.namae);
}

void frmkekka::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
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
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmkekka::done(int r)
{
    closed = true;
    QDialog::done(r);
}
