#pragma once
// Table cells that sort by a number of their own rather than by their text.
#include <QTableWidgetItem>

// Sorted by a number of its own (a missing one lowest), shown as text.
class number_item : public QTableWidgetItem {
public:
    number_item(const QString& text, double key) : QTableWidgetItem(text) { setData(Qt::UserRole, key); }
    bool operator<(const QTableWidgetItem& other) const override
    {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};
