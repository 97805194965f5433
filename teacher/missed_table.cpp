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
    verticalHeader()->setDefaultSectionSize(QFontMetrics(design_font(design_face::gothic, kanji_points)).height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSortIndicatorShown(true);
    // headings as large as the cells, whatever the window's own face
    horizontalHeader()->setFont(font());
}

void missed_table::show_list(const std::vector<missed_kanji>& list, bool class_wide)
{
    setSortingEnabled(false);
    clearContents();
    setRowCount(int(list.size()));
    const QFont big = design_font(design_face::gothic, kanji_points);
    for (int r = 0; r < int(list.size()); ++r) {
        const missed_kanji& k = list[size_t(r)];
        auto* kanji = new QTableWidgetItem(k.kanji);
        kanji->setFont(big);
        kanji->setToolTip(k.kanji);
        setItem(r, col_kanji, kanji);
        setItem(r, col_missed, new number_item(QString::number(k.missed) + u'回', k.missed));
        setItem(r, col_asked, new number_item(QString::number(k.asked) + u'回', k.asked));
        setItem(r, col_rate, new number_item(rate_text(k.rate()), k.rate()));
        setItem(r, col_last_missed,
                new number_item(k.last_missed.isValid() ? k.last_missed.toString(QStringLiteral("yy/MM/dd")) : QString(),
                                k.last_missed.isValid() ? double(k.last_missed.toMSecsSinceEpoch()) : -1));
        setItem(r, col_learners, new number_item(QString::number(k.learners) + u'人', k.learners));
        for (int c = col_missed; c < columns; ++c) item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        kanji->setTextAlignment(Qt::AlignCenter);
        // the last column stretches: its number stays under its heading
        item(r, col_learners)->setTextAlignment(Qt::AlignCenter);
        if (!class_wide) item(r, col_last_missed)->setTextAlignment(Qt::AlignCenter);
    }
    setColumnHidden(col_learners, !class_wide);
    // headings and numbers whole; the kanji column wide enough for a word of four
    resizeColumnsToContents();
    const int four = QFontMetrics(big).horizontalAdvance(QString(4, QChar(u'漢'))) + 16;
    if (columnWidth(col_kanji) < four) setColumnWidth(col_kanji, four);
    if (columnWidth(col_kanji) > 2 * four) setColumnWidth(col_kanji, 2 * four);
    horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    setSortingEnabled(true);
}

void missed_table::paintEvent(QPaintEvent* e)
{
    QTableWidget::paintEvent(e);
    if (rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    p.drawText(viewport()->rect(), Qt::AlignCenter, none_text());
}
