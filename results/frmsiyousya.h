#pragma once
#include "app/program.h"

#include <QDialog>

// Placeholder until this screen is built.
class frmsiyousya : public QDialog {
    Q_OBJECT
public:
    explicit frmsiyousya(program& app_, QWidget* parent = nullptr);
    void Form_Load();

private:
    program& app;
};
