#include "frmkekka.h"

frmkekka::frmkekka(program& app_, QWidget* parent) : QDialog(parent), app(app_) {}

void frmkekka::Form_Load()
{
    setWindowTitle(QStringLiteral("grades"));
}
