#pragma once
// A grid of the flex kind over QTableWidget: one fixed header row and one fixed
// label column (drawn as the table's headers, so they stay in view when it
// scrolls), cells addressed by grid row and column with row 0 and column 0
// being the fixed ones, header texts, alignments and widths from a format string.
#include <QColor>
#include <QTableWidget>
#include <vector>

class QLabel;

struct grid_column_format {
    Qt::Alignment align = Qt::AlignLeft;
    QString header;
};

// "^回　数　|>得　点" : one part per column; a leading ^ centres the column's
// cells, > aligns them right, < left; the rest of the part is its header text.
std::vector<grid_column_format> parse_format_string(const QString& format);

class flex_grid : public QTableWidget {
    Q_OBJECT
public:
    // rows and cols count the fixed header row and label column too
    flex_grid(int rows, int cols, QWidget* parent = nullptr);

    int rows() const { return rowCount() + 1; }
    int cols() const { return columnCount() + 1; }

    // Header texts into row 0, alignments, and each column as wide as its
    // header text in the grid's font (plus the cell margins).
    void set_format_string(const QString& format);
    QString format_string() const { return format; }

    void set_text(int row, int col, const QString& text);
    QString text(int row, int col) const;

    Qt::Alignment col_alignment(int col) const;
    int col_width(int col) const;
    // the room the cell leaves on either side of its text
    int cell_margin() const;

    static QColor fixed_colour() { return {0, 255, 255}; }

protected:
    void updateGeometries() override;
    void changeEvent(QEvent* e) override;

private:
    void apply_widths();
    QTableWidgetItem* cell(int row, int col, bool create);
    QString format;
    std::vector<grid_column_format> columns;
    QLabel* corner = nullptr;
};
