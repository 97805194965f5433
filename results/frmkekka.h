#pragma once
// The grade table: the score record of everybody or of the chosen learner,
// one row per finished drill, up to 100 saved.
#include "screens/program.h"
#include "core/score_book.h"

#include <QDialog>
#include <memory>
#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class flex_grid;

// The grade table over a record already read and written into, loaded and
// hidden; it outlives its own closing, to be shown again.
std::unique_ptr<QDialog> load_score_table(program& app, score_book& kiroku, QWidget* parent);

class frmkekka : public QDialog {
    Q_OBJECT
public:
    // reads the current score file when it loads
    explicit frmkekka(program& app_, QWidget* parent = nullptr);
    // shows a record that was read (and recorded into) already: loading it reads nothing
    frmkekka(program& app_, score_book& loaded, QWidget* parent);
    void Form_Load();

    void Form_Activate();
    void op1_Click(int index);
    void cmdok_Click();
    void cmdkesu_Click();
    void mnuhelp_Click();
    // the teacher's menu, after the others
    void mnugurafu_Click();
    void mnucsv_Click();
    void mnukurasu_Click();

    void set_form();
    static void set_cont(QWidget* cont, int16_t co_width, int16_t co_height, int16_t co_left, int16_t co_top);
    void set_grid();
    void seiseki_yomi();
    void seiseki_tuika();
    void seiseki_hozon();

    int16_t kaisu = 0;
    QString gakunen;
    QString hiduke;

    // every way of closing comes through here
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct tables;  // the controls' and menus' rows
    frmkekka(program& app_, score_book* loaded, QWidget* parent);
    void select_grade(int index);
    void take_defaults(const entry_defaults& d);
    void show_rows();
    void show_again();
    void tell_not_saved();
    std::vector<score_row> shown_rows() const;
    program& app;
    QMenuBar* menu_bar;
    QMenu* mnufile;
    QAction* mnukesu;
    QAction* mnuend;
    QAction* mnuhelp;
    QMenu* mnusensei;
    QAction* mnugurafu;
    QAction* mnucsv;
    QAction* mnukurasu;
    QWidget* client;
    QLabel* lblnamae;
    QLineEdit* txtnamae;
    std::array<QPushButton*, 6> op1{};
    flex_grid* Grid1;
    QPushButton* cmdkesu;
    QPushButton* cmdok;

    // the record the table works on: its own, read as it loads, or the one handed in
    std::unique_ptr<score_book> own;
    score_book* record;
    const bool preloaded;
    // closed since it was last shown: showing it again drops what was not saved
    bool closed = false;
};
