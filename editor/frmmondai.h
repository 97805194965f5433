#pragma once
// The problem editor: a teacher types a set of ten problems one at a time,
// loads an earlier set and saves it. It edits the shared slots directly.
#include "screens/program.h"

#include <QMainWindow>

#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class problem_helps;

class frmmondai : public QMainWindow {
    Q_OBJECT
public:
    explicit frmmondai(program& app_);
    void Form_Load();

    void cmdtugi_Click();      // Next
    void cmdmodoru_Click();    // Back
    void cmdkesu_Click();      // Delete
    void cmdhozon_Click();     // Save
    void cmdyomikomu_Click();  // Load
    void cmdcancel_Click();    // back to the cover screen
    void mnuhajimekara_Click();
    void mnuend_Click();
    void mnusetumei_Click();

    int16_t current_slot() const { return bangou; }
    bool loaded_from_file() const { return yomikomi; }

    // A box never grows past `limit` characters (a kanji or kana is one, also
    // outside the BMP) nor keeps a character the set file cannot keep; what is
    // cut is taken from just before the cursor, where the typing was. A box
    // that `held` more (a loaded set) is not cut below that: only what was
    // just added beyond it goes.
    static QString fit_box(const QString& text, int limit, int* cursor = nullptr, int held = 0);
    // The number a position or length box stands for: its leading decimal
    // digits (full-width ones too); none gives 0.
    static int16_t box_number(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct tables;  // the controls' and menus' rows
    void set_form();
    void store();
    void show_slot(int slot, bool numbers);
    void empty_boxes();
    void empty_slots();
    void set_problem_label();
    void set_count_label();
    void fit_sentence();
    void fit_line(QLineEdit* box, int limit);

    program& app;
    int16_t bangou = 0;
    bool yomikomi = false;
    // slots whose position and length were stored from the boxes: Next shows
    // them again rather than empty boxes that the next Store would make 0
    std::array<bool, 10> kept{};
    bool filling = false;  // the program, not the user, is writing the boxes
    std::array<int, 4> held{};  // characters in Text1..Text4 before the edit under way
    problem_helps* helps = nullptr;  // only where the machine has the dictionaries

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* cmdyomikomu = nullptr;
    QPushButton* cmdmodoru = nullptr;
    QPushButton* cmdtugi = nullptr;
    QPushButton* cmdkesu = nullptr;
    QPushButton* cmdhozon = nullptr;
    QPushButton* cmdcancel = nullptr;

    QMenu* mnufile = nullptr;
    QAction* mnuyomikomu = nullptr;
    QAction* mnuhajimekara = nullptr;
    QAction* mnuhozon = nullptr;
    QAction* mnucancel = nullptr;
    QAction* mnuend = nullptr;
    QMenu* mnumondai = nullptr;
    QAction* mnutugi = nullptr;
    QAction* mnumodoru = nullptr;
    QAction* mnukesu = nullptr;
    QAction* mnusetumei = nullptr;
};
