#pragma once
// The writing drill: the pupil writes the kanji on the pad, looks at the model
// answer and marks the attempt right or wrong.
#include "core/drill_model.h"
#include "screens/program.h"

#include <QMainWindow>
#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class drawing_pad;
class picture_box;
class saved_answers;
class yomitori_panel;
class kakijun_view;

class frmshosha : public QMainWindow {
    Q_OBJECT
public:
    explicit frmshosha(program& app_);
    void Form_Load();
    // the whole display; Form_Load starts with it, and a screen built ahead takes it early
    QSize place_on_display();

    void cmdtasikame_Click();
    void cmdmaru_Click();
    void cmdbatu_Click();
    void cmdrensyu_Click();
    void cmdtugi_Click();
    void mnudasu_Click();
    void mnukakusu_Click();
    void mnumodoru_Click();
    void mnuend_Click();
    void mnuhelp_Click();
    // drawing tools
    void cmdsen_Click();
    void cmdkesu_Click();
    void cmdyarinaosi_Click();
    void cmdclear_Click();
    void cmdfutosa_Click();
    void cmdcolor_Click();
    // the stroke order view, when the stroke data is installed
    void cmdkakijun_Click();
    void mnukakijuntomeru_Click();

    // read-only views for tests and the score screen's neighbours
    const std::array<int16_t, 10>& order() const { return drill.order(); }
    int16_t question() const { return drill.bangou(); }
    float scale() const { return bairitu; }
    // the second opinion after a check; null when it is not in use
    const yomitori_panel* second_opinion() const { return yomitori; }

private:
    struct tables;  // the controls' and menus' rows
    void set_form();
    void jyunbi();
    void set_kotae_font();
    void apply_display_font();
    int p() const { return drill.slot(); }
    void play(const char* file);

    program& app;

    QWidget* client = nullptr;
    QLabel* lblkai = nullptr;
    QLabel* lblten = nullptr;
    QLabel* lblmondai = nullptr;
    QLabel* lblkana = nullptr;
    QLabel* lblkotae = nullptr;
    picture_box* picback = nullptr;
    drawing_pad* pickotae = nullptr;
    saved_answers* pichozon = nullptr;
    QWidget* pictool = nullptr;
    QPushButton* cmdtasikame = nullptr;
    QPushButton* cmdmaru = nullptr;
    QPushButton* cmdbatu = nullptr;
    QPushButton* cmdrensyu = nullptr;
    QPushButton* cmdtugi = nullptr;
    QPushButton* cmdsen = nullptr;
    QPushButton* cmdkesu = nullptr;
    QPushButton* cmdyarinaosi = nullptr;
    QPushButton* cmdclear = nullptr;
    QPushButton* cmdfutosa = nullptr;
    QPushButton* cmdcolor = nullptr;

    QMenu* mnufile = nullptr;
    QMenu* mnukinou = nullptr;
    QMenu* mnuh = nullptr;
    QAction* mnutasikame = nullptr;
    QAction* mnumaru = nullptr;
    QAction* mnubatu = nullptr;
    QAction* mnurensyu = nullptr;
    QAction* mnutugi = nullptr;
    QAction* mnumodoru = nullptr;
    QAction* mnuend = nullptr;
    QAction* mnusen = nullptr;
    QAction* mnukesigomu = nullptr;
    QAction* mnuyarinaosu = nullptr;
    QAction* mnuclear = nullptr;
    QAction* mnufutosa = nullptr;
    QAction* mnucolor = nullptr;
    QAction* mnudasu = nullptr;
    QAction* mnukakusu = nullptr;
    QAction* mnuhelp = nullptr;

    // the order (jun), the question on screen (bangou) and the score
    drill_model drill;
    bool rensyu_sita = false;
    bool kotae_mita = false;
    bool owatta = false;  // the score screen is already on its way
    // What the pupil may do with the problem on show: check it (たしかめ), then
    // mark it (○ ×). The buttons and their menu items follow these, in one place.
    bool may_check = true;
    bool may_mark = false;
    void update_commands();
    float bairitu = 1.0f;
    yomitori_panel* yomitori = nullptr;
    QPushButton* cmdkakijun = nullptr;
    QMenu* mnukakijun = nullptr;
    QAction* mnukakijunmiru = nullptr;
    QAction* mnukakijuntomeru = nullptr;
    kakijun_view* pickakijun = nullptr;
};

// Our own faces for the two marking buttons, 32 x 32.
QPixmap maru_picture();
QPixmap batu_picture();
