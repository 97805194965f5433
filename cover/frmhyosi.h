#pragma once
#include "app/program.h"

#include <QMainWindow>

// Placeholder until this screen is built.
class frmhyosi : public QMainWindow {
    Q_OBJECT
public:
    explicit frmhyosi(program& app_);
    void Form_Load();

private:
    program& app;
};
