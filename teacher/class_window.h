#pragma once
// The whole class at a glance: every learner of the list and みんなで, with the
// number of drills, the last date, the average and the last points.
#include "core/class_summary.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
struct program;
struct teacher_tools;

class class_window : public QDialog {
    Q_OBJECT
public:
    class_window(program& app_, teacher_tools& tools_, QWidget* parent = nullptr);
    // reads the list and every score file again
    void Form_Load();

    void cmdgraph_Click();
    void cmdcsv_Click();
    void cmdrecordcsv_Click();

    enum column { col_name, col_drills, col_last_date, col_average, col_last_points, col_state, columns };
    const class_summary& summary() const { return data; }

    QLabel* lbllist;  // says the learner list could not be read whole
    QTableWidget* tblclass;
    QPushButton* cmdgraph;
    QPushButton* cmdcsv;
    QPushButton* cmdrecordcsv;
    QPushButton* cmdclose;

private:
    // the summary line of the table's current row, whatever the sorting
    const learner_summary* chosen() const;
    program& app;
    teacher_tools& tools;
    class_summary data;
};
