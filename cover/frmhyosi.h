#pragma once
// The cover screen: choose a problem set and a drill, switch sound and the
// grade table, change the drill font and the problem folder.
#include "screens/program.h"

#include <QMainWindow>

class QAction;
class QButtonGroup;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class cover_picture;

class frmhyosi : public QMainWindow {
    Q_OBJECT
public:
    explicit frmhyosi(program& app_);
    void Form_Load();

    void opyomi_Click();
    void opkaki_Click();
    void File1_Click();
    void File1_DblClick();
    void cmdok_Click();
    void cmdsiyosya_Click();
    void cmdseiseki_Click();
    void cmdmondai_Click();
    void mnuotoari_Click();
    void mnuotonasi_Click();
    void mnuonsiyou_Click();
    void mnunosiyou_Click();
    void mnumondaihozon_Click();
    void mnufont_Click();
    void mnuend_Click();
    // the teacher's menu, after the others
    void mnupurinto_Click();
    void mnupdf_Click();
    void mnunigate_Click();
    void mnukurasu_Click();
    // the review drill, after the screen's own controls (frmhyosi_nigate.cpp)
    void cmdnigate_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct tables;  // the controls' and menus' rows
    void set_form();
    void set_font();
    void File1_Refresh();
    // The commands and their menu items from what the cover knows: whether a
    // set has been chosen, and the grade table's switch.
    void update_commands();
    // feeds the credit buffer with one key press
    void credit_key(int key);
    // the set chosen in the list, or else one picked in the open dialog
    QString teacher_set_path();

    program& app;
    float bairitu = 1.0f;
    int16_t margin = 0;  // left offset when the display is too wide for its height
    QString nyuryoku;
    QString file1_path;  // the folder the list shows
    bool set_chosen = false;  // since the cover opened; a list read again keeps it

    QWidget* client;
    QPushButton* opyomi;
    QPushButton* opkaki;
    QButtonGroup* mode_group;
    QListWidget* File1;
    QPushButton* cmdok;
    QPushButton* cmdsiyosya;
    QPushButton* cmdseiseki;
    QPushButton* cmdmondai;
    QLabel* lbl1;
    cover_picture* imghyosi;

    QMenu* mnufile;
    QAction* mnugakusyu;
    QAction* mnuotoari;
    QAction* mnuotonasi;
    QAction* mnugakusyusya;
    QAction* mnumondai;
    QAction* mnuseiseki;
    QAction* mnuend;
    QMenu* mnuseisekisiyou;
    QAction* mnuonsiyou;
    QAction* mnunosiyou;
    QMenu* mnuoption;
    QAction* mnumondaihozon;
    QAction* mnufont;
    QMenu* mnusensei;
    QAction* mnupurinto;
    QAction* mnupdf;
    QAction* mnunigate;  // the review sheet of the current record
    QAction* mnukurasu;
    // the teacher's switch for the writing drill's second opinion, shown when
    // the recognizer is installed
    void add_yomitori_switch();  // frmhyosi_yomitori.cpp
    void mnuyomitori_Click();
    QAction* mnuyomitori = nullptr;
    // the review drill of the learner's weak kanji, after the screen's own controls
    QPushButton* cmdnigate = nullptr;
};
