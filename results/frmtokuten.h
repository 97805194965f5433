#pragma once
// The score screen: the points of the drill just finished, the result handed
// to the grade table, and the ways on.
#include "screens/program.h"
#include "score_layout.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QDialog;
class score_book;

class frmtokuten : public QWidget {
    Q_OBJECT
public:
    explicit frmtokuten(program& app_);
    ~frmtokuten() override;
    void Form_Load();
    // the whole display; Form_Load starts with it, and a screen built ahead takes it early
    QSize place_on_display();

    void cmdkekka_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // a drill of the same kind over the problems just missed
    void cmdmatigai_Click();

    // the record this drill's result went into, while the grade table is in use
    const score_book* record() const { return kiroku.get(); }
    // the grade table over that record, once the pupil has asked to see it
    QDialog* grade_table() const { return kekka.get(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct tables;  // the controls' rows
    void set_form(const score_layout& l);
    // the screen closes because the pupil chose where to go next
    void leave();

    void tell_not_saved();
    // the missed problems' button (a row after the column of the four): its face
    // fitted to its caption, shown after a drill with a miss (frmtokuten_matigai.cpp)
    void fit_matigai(const score_layout& l);

    program& app;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* cmdkekka;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* cmdmatigai = nullptr;

    std::unique_ptr<score_book> kiroku;
    std::unique_ptr<QDialog> kekka;
    bool leaving = false;
};
