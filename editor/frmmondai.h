#pragma once
#include "app/program.h"

#include <QMainWindow>

// Placeholder until this screen is built.
class frmmondai : public QMainWindow {
    Q_OBJECT
public:
    explicit frmmondai(program& app_);
    void Form_Load();

private:
    program& app;
};
