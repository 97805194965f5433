#pragma once
#include "app/program.h"

#include <QMainWindow>

// Placeholder until this screen is built.
class frmshosha : public QMainWindow {
    Q_OBJECT
public:
    explicit frmshosha(program& app_);
    void Form_Load();

private:
    program& app;
};
