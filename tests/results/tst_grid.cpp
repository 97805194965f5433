/*
 * Checks flex_grid, a table addressed with its header row and label column counted in, and
 * parse_format_string, which turns one text into column headers and alignments. The column cases
 * pass the same format string to a grid and measure the result, so the parser is tested both alone
 * and through the widget. Qt's own item() does not count the fixed row and column, and several
 * checks rely on that shift by one.
 */
#include "platform/grid.h"
#include "platform/look.h"
#include "support/test_main.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {
// Columns are divided by a bar, and a leading mark sets the alignment. The blanks belong to the
// headers: they set the column widths, so trimming them would narrow the table.
const QString grade_format =
    QStringLiteral("^回　数　|^　　名　　　　前　　　|^学習した日 |^学  年  |^    学 習 し た 内 容 　　   |>得　点   ");
}

class tst_grid : public QObject {
    Q_OBJECT
private slots:
    void parses_format_strings_data();
    void parses_format_strings();
    void grade_table_columns_data();
    void grade_table_columns();
    void fixed_row_and_column_are_cyan_and_stay();
    void cells_by_row_and_column();
};

void tst_grid::parses_format_strings_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("aligns");  // c centred, r right, l left
    QTest::addColumn<QStringList>("headers");
    QTest::addRow("grade table") << grade_format << "cccccr"
                                 << QStringList{"回　数　", "　　名　　　　前　　　", "学習した日 ", "学  年  ",
                                                "    学 習 し た 内 容 　　   ", "得　点   "};
    // A part without a mark is aligned left, as with the left mark.
    QTest::addRow("left and none") << "<a|b|>c" << "llr" << QStringList{"a", "b", "c"};
    QTest::addRow("mark only") << "^|>" << "cr" << QStringList{"", ""};
    // Only the first character counts as a mark; later ones stay in the header.
    QTest::addRow("mark kept inside") << "^a^b|>>" << "cr" << QStringList{"a^b", ">"};
    // Two bars make three columns, even when nothing stands between them.
    QTest::addRow("empty parts") << "||" << "lll" << QStringList{"", "", ""};
}

void tst_grid::parses_format_strings()
{
    QFETCH(QString, format);
    QFETCH(QString, aligns);
    QFETCH(QStringList, headers);
    const auto cols = parse_format_string(format);
    QCOMPARE(qsizetype(cols.size()), headers.size());
    for (size_t i = 0; i < cols.size(); ++i) {
        // One letter of aligns stands for one column; anything but c or r means left.
        const Qt::Alignment want = aligns[qsizetype(i)] == u'c'   ? Qt::AlignHCenter
                                   : aligns[qsizetype(i)] == u'r' ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
        QCOMPARE(cols[i].align, want);
        QCOMPARE(cols[i].header, headers[qsizetype(i)]);
    }
}

void tst_grid::grade_table_columns_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("half_widths");
    QTest::addColumn<bool>("right");
    // Header widths counted in half-width characters, blanks included. The first is four
    // full-width characters, 4 * 2 = 8; the third is five full-width ones and a space, 5 * 2 + 1 =
    // 11.
    const int widths[] = {8, 22, 11, 8, 29, 9};
    for (int c = 0; c < 6; ++c) QTest::addRow("column %d", c) << c << widths[c] << (c == 5);
}

void tst_grid::grade_table_columns()
{
    QFETCH(int, col);
    QFETCH(int, half_widths);
    QFETCH(bool, right);
    // 104 rows and 6 columns include the header row and the label column, so the body is 103 by 5.
    flex_grid g(104, 6);
    g.setFont(design_font(QStringLiteral("ＭＳ ゴシック"), 9));
    g.set_format_string(grade_format);
    const QFontMetrics fm(g.font());
    // the substitute face is fixed-pitch: a full-width character is two half-width ones
    const int half = fm.horizontalAdvance(QLatin1Char(' '));
    QCOMPARE(fm.horizontalAdvance(QChar(u'学')), 2 * half);
    // The header text, a cell margin on both sides and one more pixel. Counting in half widths
    // keeps the check free of the pixel size of the face.
    QCOMPARE(g.col_width(col), half_widths * half + 2 * g.cell_margin() + 1);
    QCOMPARE(g.col_alignment(col), right ? Qt::AlignRight : Qt::AlignHCenter);
    g.set_text(3, col, "x");
    // Row 3 and column col of the grid are item(2, col - 1) in Qt's numbering. Column 0 is the
    // label column and has no such item, so it is left out.
    if (col > 0) QCOMPARE(Qt::Alignment(g.item(2, col - 1)->textAlignment()) & Qt::AlignHorizontal_Mask,
                          right ? Qt::AlignRight : Qt::AlignHCenter);
    // a larger face widens the columns with it
    QFont big = g.font();
    big.setPointSizeF(18);
    g.setFont(big);
    // The width must be computed again when the font changes after the format string was set.
    QCOMPARE(g.col_width(col), QFontMetrics(big).horizontalAdvance(g.text(0, col)) + 2 * g.cell_margin() + 1);
}

void tst_grid::fixed_row_and_column_are_cyan_and_stay()
{
    flex_grid g(104, 6);
    g.setFont(design_font(QStringLiteral("ＭＳ ゴシック"), 9));
    g.set_format_string(grade_format);
    // Labels rows 1 to 101; the last two of the 103 body rows stay without a label.
    for (int k = 1; k <= 101; ++k) g.set_text(k, 0, QString::number(k) + "回目");
    g.resize(580, 260);
    g.show();
    // Colours and scroll bars can be checked only once the window is laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // the header row, the label column and the corner share the fixed colour
    const QImage shot = g.grab().toImage();
    // Two pixels in from the corner of each part, to land on its surface and not on an edge.
    const QPoint header = g.horizontalHeader()->geometry().topLeft() + QPoint(2, 2);
    const QPoint label = g.verticalHeader()->geometry().topLeft() + QPoint(2, 2);
    const QPoint corner(g.verticalHeader()->geometry().left() + 2, g.horizontalHeader()->geometry().top() + 2);
    for (const QPoint p : {header, label, corner}) QCOMPARE(shot.pixelColor(p), flex_grid::fixed_colour());
    // the body is white, not cyan
    const QPoint body = g.viewport()->geometry().topLeft() + QPoint(20, 30);
    QVERIFY(shot.pixelColor(body) != flex_grid::fixed_colour());
    // 103 rows do not fit: a vertical scroll bar, and the labels scroll with the rows
    QVERIFY(g.verticalScrollBar()->isVisible());
    // The columns do fit the width of 580, so only the vertical bar may appear.
    QVERIFY(!g.horizontalScrollBar()->isVisible());
    g.scrollToBottom();
    QVERIFY(g.verticalHeader()->isVisible());
    QVERIFY(g.horizontalHeader()->isVisible());
    QCOMPARE(g.text(0, 0), QStringLiteral("回　数　"));
}

void tst_grid::cells_by_row_and_column()
{
    flex_grid g(5, 3);
    QCOMPARE(g.rows(), 5);
    QCOMPARE(g.cols(), 3);
    g.set_text(0, 0, "corner");
    g.set_text(0, 2, "head");
    g.set_text(4, 0, "label");
    g.set_text(4, 2, "cell");
    QCOMPARE(g.text(0, 0), QStringLiteral("corner"));
    QCOMPARE(g.text(0, 2), QStringLiteral("head"));
    QCOMPARE(g.text(4, 0), QStringLiteral("label"));
    QCOMPARE(g.text(4, 2), QStringLiteral("cell"));
    QCOMPARE(g.text(3, 0), QString());  // no row numbers of its own
    // Reading outside the grid gives an empty string, and the write that follows must be ignored
    // without a crash.
    QCOMPARE(g.text(9, 9), QString());
    g.set_text(9, 9, "nowhere");
    // Editing is barred twice, for the view and for the single item. item(3, 1) is the cell
    // written above as (4, 2).
    QCOMPARE(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!(g.item(3, 1)->flags() & Qt::ItemIsEditable));
}

FUDEMARU_TEST_MAIN(tst_grid)
#include "tst_grid.moc"
