#include "frmhyosi.h"

frmhyosi::frmhyosi(program& app_) : QMainWindow(), app(app_) {}

void frmhyosi::Form_Load()
{
    setWindowTitle(QStringLiteral("ふでまる。　４年 Ver 1.31"));
}
