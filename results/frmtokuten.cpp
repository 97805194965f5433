#include "frmtokuten.h"

frmtokuten::frmtokuten(program& app_) : QWidget(), app(app_) {}

void frmtokuten::Form_Load()
{
    setWindowTitle(QStringLiteral("ふでまる。　４年　得点"));
}
