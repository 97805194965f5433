/*
 * Lays grid addresses over QTableWidget: row 0 and column 0 go to the header items, the place
 * where they meet to a label over the table's corner, and the rest to table items whose indexes
 * are one lower. A format string is split into an alignment and a header text per column, kept in
 * `columns`, and text set later takes its alignment from there. Sizes are worked out again when a
 * format string is set or the font changes, and the corner label follows each geometry update.
 */
#include "grid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

// Empty parts count as columns, so "A|>|" gives three: "A" to the left, an empty header to the
// right and an empty one to the left. Only one leading mark is taken off: "<>x" is left-aligned
// with the header ">x".
std::vector<grid_column_format> parse_format_string(const QString& format)
{
    std::vector<grid_column_format> out;
    for (const QString& part : format.split(u'|')) {
        grid_column_format c;
        QString header = part;
        if (!header.isEmpty()) {
            const QChar a = header.front();
            if (a == u'^') c.align = Qt::AlignHCenter;
            else if (a == u'>') c.align = Qt::AlignRight;
            else if (a == u'<') c.align = Qt::AlignLeft;
            if (a == u'^' || a == u'>' || a == u'<') header.remove(0, 1);
        }
        c.header = header;
        out.push_back(c);
    }
    return out;
}

namespace {
QString fixed_style(const char* selector)
{
    return QStringLiteral("%1 { background-color: rgb(0,255,255); color: black; border: 0px;"
                          " border-right: 1px solid rgb(128,128,128);"
                          " border-bottom: 1px solid rgb(128,128,128); padding: 0px; }")
        .arg(QLatin1String(selector));
}
}

// The table itself holds one row and column fewer: a 5 by 4 grid is a 4 by 3 table. A count of 0
// gives the same as 1, the fixed row or column alone.
flex_grid::flex_grid(int rows_, int cols_, QWidget* parent)
    : QTableWidget(std::max(0, rows_ - 1), std::max(0, cols_ - 1), parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCornerButtonEnabled(false);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        h->setMinimumSectionSize(1);
        h->setTextElideMode(Qt::ElideNone);
    }
    horizontalHeader()->setStyleSheet(fixed_style("QHeaderView::section"));
    verticalHeader()->setStyleSheet(fixed_style("QHeaderView::section"));
    // blank labels, so the label column does not count the rows itself
    for (int r = 0; r < rowCount(); ++r) setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    for (int c = 0; c < columnCount(); ++c) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    corner = new QLabel(this);
    corner->setObjectName(QStringLiteral("corner"));
    corner->setStyleSheet(fixed_style("QLabel"));
    corner->setAlignment(Qt::AlignCenter);
    apply_widths();
}

int flex_grid::cell_margin() const
{
    // what the item delegate leaves on each side of a cell's text
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

void flex_grid::set_format_string(const QString& f)
{
    format = f;
    columns = parse_format_string(f);
    // Parts beyond the last column are not shown; columns beyond the last part keep their header
    // text but get the fallback width.
    for (int c = 0; c < cols() && c < int(columns.size()); ++c) {
        set_text(0, c, columns[c].header);
        // the alignment belongs to the whole column, header included
        for (int r = 0; r < rows(); ++r)
            if (QTableWidgetItem* it = cell(r, c, false)) it->setTextAlignment(col_alignment(c) | Qt::AlignVCenter);
        // cell() returns nothing for the corner, so its label is aligned separately.
        if (c == 0) corner->setAlignment(col_alignment(0) | Qt::AlignVCenter);
    }
    apply_widths();
}

Qt::Alignment flex_grid::col_alignment(int col) const
{
    if (col >= 0 && col < int(columns.size())) return columns[col].align;
    return Qt::AlignLeft;
}

int flex_grid::col_width(int col) const
{
    if (col == 0) return verticalHeader()->width();
    return columnWidth(col - 1);
}

void flex_grid::apply_widths()
{
    const QFontMetrics fm(font());
    const int line = fm.height() + 4;
    verticalHeader()->setDefaultSectionSize(line);
    horizontalHeader()->setFixedHeight(line);
    // With a "0" 6 pixels wide and a margin of 3, a column without header text gets 6 * 8 + 2 * 3
    // = 54 pixels; a header 40 pixels wide gets 40 + 6 + 1 = 47.
    const int fallback = fm.horizontalAdvance(QLatin1Char('0')) * 8 + 2 * cell_margin();
    for (int c = 0; c < cols(); ++c) {
        int w = fallback;
        if (c < int(columns.size()) && !columns[c].header.isEmpty())
            // room for the margins and the grid line, so the header is never cut
            w = fm.horizontalAdvance(columns[c].header) + 2 * cell_margin() + 1;
        if (c == 0) verticalHeader()->setFixedWidth(w);
        else setColumnWidth(c - 1, w);
    }
    // The base class must lay out the headers and viewport by the new fixed sizes before the
    // corner label can be fitted to them.
    updateGeometries();
}

// Null for the corner and for addresses outside the grid, so set_text() ignores the latter. With
// `create` false an empty body cell stays without an item; it gets its alignment when text is
// first set.
QTableWidgetItem* flex_grid::cell(int row, int col, bool create)
{
    if (row < 0 || col < 0 || row >= rows() || col >= cols() || (row == 0 && col == 0)) return nullptr;
    QTableWidgetItem* it = row == 0   ? horizontalHeaderItem(col - 1)
                           : col == 0 ? verticalHeaderItem(row - 1)
                                      : item(row - 1, col - 1);
    if (!it && create) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled);
        it->setTextAlignment(col_alignment(col) | Qt::AlignVCenter);
        setItem(row - 1, col - 1, it);
    }
    return it;
}

void flex_grid::set_text(int row, int col, const QString& text)
{
    if (row == 0 && col == 0) {
        corner->setText(text);
        return;
    }
    if (QTableWidgetItem* it = cell(row, col, true)) {
        it->setText(text);
        it->setTextAlignment(col_alignment(col) | Qt::AlignVCenter);
    }
}

QString flex_grid::text(int row, int col) const
{
    if (row == 0 && col == 0) return corner->text();
    if (row < 0 || col < 0 || row >= rows() || col >= cols()) return {};
    const QTableWidgetItem* it = row == 0   ? horizontalHeaderItem(col - 1)
                                 : col == 0 ? verticalHeaderItem(row - 1)
                                            : item(row - 1, col - 1);
    return it ? it->text() : QString();
}

void flex_grid::updateGeometries()
{
    QTableWidget::updateGeometries();
    // Still null while the constructor sets up the headers, which may already bring an update
    // here.
    if (corner) {
        corner->setGeometry(verticalHeader()->x(), horizontalHeader()->y(), verticalHeader()->width(),
                            horizontalHeader()->height());
        corner->raise();
    }
}

void flex_grid::changeEvent(QEvent* e)
{
    QTableWidget::changeEvent(e);
    // This also replaces column widths set by hand with those measured from the headers.
    if (e->type() == QEvent::FontChange) apply_widths();
}
