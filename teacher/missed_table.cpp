/*
 * Shows a list of missed kanji as a read-only table, one row per entry, that can be sorted by its
 * headings. Each new list goes through show_list, which stops sorting, fills the rows, sizes the
 * columns and starts sorting again with no column chosen, so the rows first stand in the list's
 * own order. While there are no rows, painting adds a line of text in the empty area.
 */
#include "missed_table.h"

#include "platform/fonts.h"
#include "platform/look.h"
#include "sort_items.h"

#include <QHeaderView>
#include <QPainter>

namespace {
// the kanji large enough to read across a classroom desk
constexpr double kanji_points = 18;
}

missed_table::missed_table(QWidget* parent) : QTableWidget(0, columns, parent)
{
    setObjectName(QStringLiteral("tblmissed"));
    setAccessibleName(QStringLiteral("よくまちがえる漢字の表"));
    setFont(design_font(design_face::gothic, 12));
    setHorizontalHeaderLabels({QStringLiteral("漢字"), QStringLiteral("まちがい"), QStringLiteral("出た回数"),
                               QStringLiteral("まちがいの割合"), QStringLiteral("最後にまちがえた日"),
                               QStringLiteral("まちがえた人数")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height taken from the large kanji face; the smaller table font would give
    // rows too low for the kanji.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(design_font(design_face::gothic, kanji_points)).height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSortIndicatorShown(true);
    // headings as large as the cells, whatever the window's own face
    horizontalHeader()->setFont(font());
}

void missed_table::show_list(const std::vector<missed_kanji>& list, bool class_wide)
{
    // With sorting on, placing an item in the sorted column could move the row at once, and the
    // rest of its items would land in another row.
    setSortingEnabled(false);
    clearContents();
    setRowCount(int(list.size()));
    const QFont big = design_font(design_face::gothic, kanji_points);
    for (int r = 0; r < int(list.size()); ++r) fill_row(r, list[size_t(r)], big, class_wide);
    setColumnHidden(col_learners, !class_wide);
    fit_columns(list, big);
    // Switching sorting on sorts at once by the marked column; with -1 marked the rows keep the
    // list's order until a heading is clicked.
    horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    setSortingEnabled(true);
}

void missed_table::fill_row(int r, const missed_kanji& k, const QFont& big, bool class_wide)
{
    auto* kanji = new QTableWidgetItem(k.kanji);
    kanji->setFont(big);
    kanji->setToolTip(k.kanji);
    setItem(r, col_kanji, kanji);
    setItem(r, col_missed, new number_item(QString::number(k.missed) + u'回', k.missed));
    setItem(r, col_asked, new number_item(QString::number(k.asked) + u'回', k.asked));
    setItem(r, col_rate, new number_item(rate_text(k.rate()), k.rate()));
    // A missing date shows as an empty cell and carries -1, below the milliseconds of a date after
    // 1970.
    setItem(r, col_last_missed,
            new number_item(k.last_missed.isValid() ? k.last_missed.toString(QStringLiteral("yy/MM/dd")) : QString(),
                            k.last_missed.isValid() ? double(k.last_missed.toMSecsSinceEpoch()) : -1));
    setItem(r, col_learners, new number_item(QString::number(k.learners) + u'人', k.learners));
    // Runs once the row's items are in place, since item() is null for an empty cell; the lines
    // below then override it for single columns.
    for (int c = col_missed; c < columns; ++c) item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kanji->setTextAlignment(Qt::AlignCenter);
    // the last column stretches: its number stays under its heading
    item(r, col_learners)->setTextAlignment(Qt::AlignCenter);
    // Without the learners column the date is the last one shown and takes the stretch, so it is
    // centred too.
    if (!class_wide) item(r, col_last_missed)->setTextAlignment(Qt::AlignCenter);
}

// Headings and numbers whole, measured on the widest text each column can
// hold rather than cell by cell (a class has a few hundred lines); the kanji
// column as wide as its longest word, from four kanji to eight.
void missed_table::fit_columns(const std::vector<missed_kanji>& list, const QFont& big)
{
    const QFontMetrics cells(font()), heads(horizontalHeader()->font()), kanji_face(big);
    const QString widest[columns] = {QString(), QStringLiteral("9999回"), QStringLiteral("9999回"),
                                     QStringLiteral("100%"), QStringLiteral("88/88/88"), QStringLiteral("999人")};
    constexpr int room = 18;  // the cell's margins and the sort arrow's place
    int longest = kanji_face.horizontalAdvance(QString(4, QChar(u'漢')));
    for (const missed_kanji& k : list) longest = std::max(longest, kanji_face.horizontalAdvance(k.kanji));
    // A list of two-kanji words still gets room for four; a word of ten gets room for eight and is
    // cut with an ellipsis, its tooltip showing it whole.
    setColumnWidth(col_kanji, std::min(longest, kanji_face.horizontalAdvance(QString(8, QChar(u'漢')))) + room);
    for (int c = col_missed; c < columns; ++c)
        setColumnWidth(c, std::max(heads.horizontalAdvance(horizontalHeaderItem(c)->text()),
                                   cells.horizontalAdvance(widest[c])) + room);
}

void missed_table::paintEvent(QPaintEvent* e)
{
    QTableWidget::paintEvent(e);
    if (rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    p.drawText(viewport()->rect(), Qt::AlignCenter, none_text());
}
