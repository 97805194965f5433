#include "frmfile.h"

frmfile::frmfile(program& app_, QWidget* parent) : QDialog(parent), app(app_) {}

void frmfile::Form_Load()
{
    setWindowTitle(QStringLiteral("ふでまる"));
}
