#pragma once
// The reading drill: ten sentences with one word in kanji, the pupil types or
// clicks its reading, the screen marks it and moves on after a pause.
#include "core/drill_model.h"
#include "screens/program.h"
#include "reading_rules.h"

#include <QMainWindow>
#include <QTimer>
#include <array>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStyle;
class QWidget;
class click_label;

class frmkanjiy1 : public QMainWindow {
    Q_OBJECT
public:
    explicit frmkanjiy1(program& app_);
    void Form_Load();
    // the whole display; Form_Load starts with it, and a screen built ahead takes it early
    QSize place_on_display();

    // handlers
    void cmdtasikame_Click();
    void cmdmodoru_Click();
    void cmdkesu_Click();
    void lblhinto_Click();
    void lbl1_Click(int16_t Index);
    void mnuback_Click();
    void mnuend_Click();

    // what tests and the score column need to see
    const question_order& order() const { return drill.order(); }
    int16_t current() const { return drill.bangou(); }
    bool marking() const { return tasikame_chu; }
    bool redoing() const { return drill.redoing(); }
    float scale() const { return bairitu; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct tables;  // the controls' and menus' rows
    void ransu();
    void set_mondai();
    void jyunbi();
    void fit_overlay();
    void hantei();
    void naosi_hantei();
    void owari();
    void set_form();
    void set_board();
    void set_font();
    // the rest of a marking, once the pause is over
    void tugi();
    int16_t p() const { return drill.slot(); }
    // the commands from where the drill is (the menu's items are always there)
    void update_commands();

    program& app;
    QStyle* board_style = nullptr;
    QWidget* client;
    QLabel* lblkai;
    QLabel* lblmondai;
    QLabel* Label1;
    QLineEdit* txtkana;
    click_label* lblhinto;
    QPushButton* cmdmodoru;
    QPushButton* cmdtasikame;
    QPushButton* cmdkesu;
    QLabel* lblmaru;
    QWidget* picten;
    std::array<QLabel*, 10> lblten{};
    QFrame* picboard;
    std::array<QPushButton*, board_buttons> lbl1{};
    QMenu* mnufile;
    QAction* mnuback;
    QAction* mnuend;

    QTimer pause_timer;
    // the order (jun), the question on screen (bangou), the redo (naosi) and the score
    drill_model drill;
    bool tasikame_chu = false;
    float bairitu = 1.0f;
};
