#pragma once
// Line width chooser: five pressed-in choices and OK, fixed size, centred.
#include "screens/program.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QPushButton;

class frmfutosa : public QDialog {
    Q_OBJECT
public:
    frmfutosa(program& app_, QWidget* parent = nullptr);
    void Form_Load();

    void Option_Click(int index);  // Option1..Option5 are indexes 0..4
    void Command1_Click();

private:
    struct tables;  // the controls' rows
    program& app;
    std::array<QPushButton*, 5> Option{};
    QPushButton* Command1 = nullptr;

    QButtonGroup* group = nullptr;
};
