#pragma once
#include "app/program.h"

#include <QWidget>

// Placeholder until this screen is built.
class frmtokuten : public QWidget {
    Q_OBJECT
public:
    explicit frmtokuten(program& app_);
    void Form_Load();

private:
    program& app;
};
