#pragma once
// The whole class at a glance: every learner of the list and みんなで, with the
// number of drills, the last date, the average and the last points.
#include "core/class_summary.h"

#include <QDialog>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class missed_table;
class QTableWidget;
class QVBoxLayout;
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
    // the kanji missed most: the whole class first, then one list per line of the table
    const std::vector<missed_list>& missed() const { return missed_lists; }
    void show_missed(std::vector<missed_list> lists);
    // the list of the chooser's entry (0: the whole class) into the table below
    void cmbmissed_Change(int index);

    QLabel* lbllist;  // says the learner list could not be read whole
    QTableWidget* tblclass;
    QPushButton* cmdgraph;
    QPushButton* cmdcsv;
    QPushButton* cmdrecordcsv;
    QPushButton* cmdclose;
    // after the controls above: whose kanji missed most, and the table of them
    QLabel* lblmissed;
    QComboBox* cmbmissed;
    missed_table* tblmissed;

private:
    void make_class_table();
    void make_list_notice();
    // the commands, in their row
    QHBoxLayout* make_buttons();
    // the kanji missed most at the foot of `layout`; the height they add
    int add_missed_part(QVBoxLayout* layout);
    void connect_commands();
    // the summary into the table, in the list's order
    void fill_table();
    void fill_row(int r, const learner_summary& s);
    // the summary line of the table's current row, whatever the sorting
    const learner_summary* chosen() const;
    // the kanji that line's learner missed most
    std::vector<missed_kanji> missed_of(const learner_summary& s) const;
    program& app;
    teacher_tools& tools;
    class_summary data;
    std::vector<missed_list> missed_lists;
};
