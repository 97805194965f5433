/*
 * Shows a class's results as a sortable table, with a second table of often missed kanji below it,
 * and passes the chosen learner on to the graph and CSV tools. The constructor only builds and
 * connects the controls; Form_Load reads the records and fills both tables. The summary in data
 * and the lists in missed_lists share one order, with the lists shifted by one for the whole class
 * at the front. Each table row remembers its place in the summary, so the commands find the right
 * learner after sorting.
 */
#include "class_window.h"

#include "core/records.h"
#include "screens/program.h"
#include "platform/fonts.h"
#include "platform/fault_notice.h"
#include "platform/look.h"
#include "missed_table.h"
#include "sort_items.h"
#include "teacher_tools.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <future>

namespace {

// Binding a reference does not read the string, so it does not matter here whether that static has
// been constructed yet.
const QString& gothic = design_face::gothic;
const QColor damaged_ground(255, 215, 215);

// Dates of the records sort as their day, not as their text.
class date_item : public QTableWidgetItem {
public:
    explicit date_item(const QString& text) : QTableWidgetItem(text)
    {
        const QDate d = parse_short_date(text);
        // The sort key is the Julian day, such as 2451545 for 1 January 2000. Text that gives no
        // valid date gets -1 and sorts before such days in ascending order.
        setData(Qt::UserRole, d.isValid() ? d.toJulianDay() : qint64(-1));
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        // Both sides are read from UserRole, so the whole column must hold date_item cells; a
        // plain item would compare as 0.
        return data(Qt::UserRole).toLongLong() < other.data(Qt::UserRole).toLongLong();
    }
};

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // by accident.
    b->setAutoDefault(false);
    return b;
}

}

class_window::class_window(program& app_, teacher_tools& tools_, QWidget* parent)
    : QDialog(parent), app(app_), tools(tools_)
{
    setObjectName(QStringLiteral("class_window"));
    setWindowTitle(QStringLiteral("クラスの成績"));
    setFont(design_font(gothic, 11));
    make_class_table();
    make_list_notice();
    auto* hint = new QLabel(QStringLiteral("見出しをおすと　ならびかえます。名前を　ダブルクリックすると　グラフが出ます。"), this);
    QHBoxLayout* buttons = make_buttons();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbllist);
    layout->addWidget(hint);
    layout->addWidget(tblclass);
    layout->addLayout(buttons);
    // the window grows by what was added, as far as the display lets it
    const int grown = 520 + add_missed_part(layout);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() - 40 : grown;
    // With grown at 780 and 728 pixels of available height, room is 688 and the window opens 688
    // high. The outer max keeps 520 even when the display offers less.
    resize(760, std::max(520, std::min(grown, room)));
    // Comes last because connecting needs the controls to exist already.
    connect_commands();
}

void class_window::make_class_table()
{
    tblclass = new QTableWidget(0, columns, this);
    tblclass->setObjectName(QStringLiteral("tblclass"));
    tblclass->setAccessibleName(QStringLiteral("クラスの成績の表"));
    tblclass->setHorizontalHeaderLabels({QStringLiteral("名前"), QStringLiteral("回数"), QStringLiteral("最後の日"),
                                         QStringLiteral("平均"), QStringLiteral("最後の点"), QStringLiteral("記録")});
    tblclass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblclass->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblclass->setSelectionMode(QAbstractItemView::SingleSelection);
    tblclass->verticalHeader()->hide();
    tblclass->horizontalHeader()->setStretchLastSection(true);
    // a very long name is cut short with an ellipsis; the numbers stay in view
    tblclass->setTextElideMode(Qt::ElideRight);
    tblclass->setWordWrap(false);
}

void class_window::make_list_notice()
{
    lbllist = new QLabel(QStringLiteral("学習者のリスト（k4siyou.dat）に　読めないところがあります。読めた名前だけを　出しています。"),
                         this);
    lbllist->setObjectName(QStringLiteral("lbllist"));
    lbllist->setWordWrap(true);
    lbllist->setAutoFillBackground(true);
    set_ground(lbllist, damaged_ground);
    lbllist->hide();
}

// The returned layout has no parent until the constructor adds it to the main layout; the buttons
// already belong to the window.
QHBoxLayout* class_window::make_buttons()
{
    cmdgraph = make_button(this, "cmdgraph", QStringLiteral("グラフを見る"));
    cmdrecordcsv = make_button(this, "cmdrecordcsv", QStringLiteral("この人の記録をCSVに…"));
    cmdcsv = make_button(this, "cmdcsv", QStringLiteral("クラスの表をCSVに…"));
    cmdclose = make_button(this, "cmdclose", QStringLiteral("とじる"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdgraph);
    buttons->addWidget(cmdrecordcsv);
    buttons->addWidget(cmdcsv);
    buttons->addStretch();
    buttons->addWidget(cmdclose);
    return buttons;
}

int class_window::add_missed_part(QVBoxLayout* layout)
{
    // the kanji missed most, below everything above, which keeps its place
    lblmissed = new QLabel(QStringLiteral("よくまちがえる漢字："), this);
    lblmissed->setObjectName(QStringLiteral("lblmissed"));
    lblmissed->setFont(design_font(gothic, 12));
    cmbmissed = new QComboBox(this);
    cmbmissed->setObjectName(QStringLiteral("cmbmissed"));
    cmbmissed->setAccessibleName(QStringLiteral("だれの　よくまちがえる漢字か"));
    cmbmissed->setFont(design_font(gothic, 12));
    cmbmissed->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbmissed->setMaxVisibleItems(20);
    lblmissed->setBuddy(cmbmissed);
    tblmissed = new missed_table(this);
    constexpr int missed_height = 220;
    tblmissed->setFixedHeight(missed_height);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(lblmissed);
    chooser->addWidget(cmbmissed);
    chooser->addStretch();
    layout->addLayout(chooser);
    layout->addWidget(tblmissed);
    // The height added to the window: the fixed table, the chooser row and the two gaps above
    // them. A row of 28 and a spacing of 6 give 220 + 28 + 12 = 260.
    return missed_height + chooser->sizeHint().height() + 2 * layout->spacing();
}

void class_window::connect_commands()
{
    connect(cmdgraph, &QPushButton::clicked, this, &class_window::cmdgraph_Click);
    connect(cmdcsv, &QPushButton::clicked, this, &class_window::cmdcsv_Click);
    connect(cmdrecordcsv, &QPushButton::clicked, this, &class_window::cmdrecordcsv_Click);
    connect(cmdclose, &QPushButton::clicked, this, &QDialog::accept);
    // The lambda drops the clicked row and column; cmdgraph_Click asks chosen() for the current
    // row instead.
    connect(tblclass, &QTableWidget::cellDoubleClicked, this, [this] { cmdgraph_Click(); });
    connect(cmbmissed, qOverload<int>(&QComboBox::currentIndexChanged), this, &class_window::cmbmissed_Change);
}

void class_window::show_missed(std::vector<missed_list> lists)
{
    missed_lists = std::move(lists);
    // Clearing and refilling the box would emit index changes while it is only partly filled. They
    // are held back, and cmbmissed_Change is called once by hand at the end.
    const QSignalBlocker quiet(cmbmissed);
    cmbmissed->clear();
    for (const missed_list& l : missed_lists) cmbmissed->addItem(l.who);
    cmbmissed->setCurrentIndex(missed_lists.empty() ? -1 : 0);
    cmbmissed_Change(cmbmissed->currentIndex());
}

void class_window::cmbmissed_Change(int index)
{
    // An empty box reports index -1, which clears the table rather than indexing the lists.
    if (index < 0 || index >= int(missed_lists.size())) {
        tblmissed->show_list({}, false);
        return;
    }
    // Box entries and missed_lists have the same order, so the index serves both; entry 0 is the
    // whole class.
    tblmissed->show_list(missed_lists[size_t(index)].kanji, index == 0);
}

void class_window::Form_Load()
{
    // the answer records are read and counted beside the score files
    data = app.rec().scores().class_lines();
    // The task gets its own copy of the lines, because read_records changes data on this thread
    // meanwhile. The answers reference is taken here, before the task starts, so the lazy creation
    // in rec() does not happen on the other thread.
    std::future<std::vector<missed_list>> missed = std::async(
        std::launch::async, [&answers = app.rec().answers(), lines = data] { return answers.class_missed(lines); });
    app.rec().scores().read_records(data);
    fill_table();
    // get() waits for the task to finish and rethrows here an exception thrown in it. Only this
    // thread touches the widgets.
    show_missed(missed.get());
}

void class_window::fill_table()
{
    // With sorting left on, setting a cell in the sorted column could move the row, and the
    // remaining cells would land in another learner's row.
    tblclass->setSortingEnabled(false);
    tblclass->clearContents();
    tblclass->setRowCount(int(data.rows.size()));
    for (int r = 0; r < int(data.rows.size()); ++r) fill_row(r, data.rows[size_t(r)]);
    tblclass->resizeColumnsToContents();
    // the name column no wider than some twelve characters
    const int widest_name = fontMetrics().horizontalAdvance(QString(12, QChar(u'あ'))) + 12;
    if (tblclass->columnWidth(col_name) > widest_name) tblclass->setColumnWidth(col_name, widest_name);
    lbllist->setVisible(data.list_damaged);
    // the list's own order first: みんなで, then the learners as listed
    tblclass->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's indicator, so the indicator must already be
    // at -1 to keep the list's order.
    tblclass->setSortingEnabled(true);
    tblclass->horizontalHeader()->setSortIndicatorShown(true);
    // A first selection gives the graph and record commands a learner to work on straight away.
    if (tblclass->rowCount() > 0) tblclass->selectRow(0);
}

void class_window::fill_row(int r, const learner_summary& s)
{
    auto* name = new QTableWidgetItem(s.name);
    name->setToolTip(s.name);
    // the line's own place in the summary, whatever the sorting makes of rows
    name->setData(Qt::UserRole, r);
    tblclass->setItem(r, col_name, name);
    // an unreadable name's record is not known: no count rather than 0
    tblclass->setItem(r, col_drills, new number_item(s.name_unreadable ? QString() : QString::number(s.drills),
                                                     s.name_unreadable ? -1 : s.drills));
    tblclass->setItem(r, col_last_date, new date_item(s.last_date));
    // A missing average shows as empty text with the key -1, which keeps it apart from a real
    // average of 0.
    tblclass->setItem(r, col_average,
                      new number_item(s.average ? average_text(*s.average) : QString(), s.average.value_or(-1)));
    tblclass->setItem(r, col_last_points,
                      new number_item(s.last_points ? QString::number(*s.last_points) + u'点' : QString(),
                                      s.last_points.value_or(-1)));
    // An unreadable name takes precedence over damage in the text, while the row's colour below
    // depends on damaged alone.
    tblclass->setItem(r, col_state,
                      new QTableWidgetItem(s.name_unreadable ? QStringLiteral("名前が読めません")
                                           : s.damaged       ? QStringLiteral("読めないところがあります")
                                                             : QString()));
    // item() returns null for an unset cell, so this and the colouring must follow all the setItem
    // calls. The loop also relies on the columns between these two being consecutive.
    for (int c = col_drills; c <= col_last_points; ++c)
        tblclass->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (s.damaged)
        for (int c = 0; c < columns; ++c) tblclass->item(r, c)->setBackground(damaged_ground);
}

// Returns a pointer into data.rows, or null without a usable current row. It must not be kept
// across another Form_Load, which replaces the rows.
const learner_summary* class_window::chosen() const
{
    const int row = tblclass->currentRow();
    if (row < 0 || !tblclass->item(row, col_name)) return nullptr;
    // After sorting, screen row 0 may hold place 7, and the result is then data.rows[7].
    const int at = tblclass->item(row, col_name)->data(Qt::UserRole).toInt();
    return at >= 0 && at < int(data.rows.size()) ? &data.rows[size_t(at)] : nullptr;
}

std::vector<missed_kanji> class_window::missed_of(const learner_summary& s) const
{
    // the lists follow the whole class's, one per line of the summary
    const size_t at = size_t(&s - data.rows.data()) + 1;
    return at < missed_lists.size() ? missed_lists[at].kanji : std::vector<missed_kanji>{};
}

void class_window::cmdgraph_Click()
{
    if (const learner_summary* s = chosen())
        tools.show_graph_with(app, this, s->name, app.rec().scores().rows_of(*s), missed_of(*s));
}

void class_window::cmdrecordcsv_Click()
{
    if (const learner_summary* s = chosen())
        tools.export_record_with(app, this, s->name, app.rec().scores().rows_of(*s), missed_of(*s));
}

void class_window::cmdcsv_Click()
{
    // The export gets the summary rather than the table widget, so sorting on screen does not
    // affect what is passed. An empty path returned here also skips the second file.
    const QString out = export_csv(app, this, class_csv(data), QStringLiteral("クラスの成績.csv"));
    // the kanji missed most beside it, as a second file
    if (!out.isEmpty() && !write_whole_file(missed_csv_path(out), missed_csv(missed_lists)))
        app.plat.ask.message(this, csv_unwritable_text, fault_title());
}
