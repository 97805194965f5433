#pragma once
#include "app/program.h"

#include <QMainWindow>

// Placeholder until this screen is built.
class frmkanjiy1 : public QMainWindow {
    Q_OBJECT
public:
    explicit frmkanjiy1(program& app_);
    void Form_Load();

private:
    program& app;
};
