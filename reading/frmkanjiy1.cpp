#include "frmkanjiy1.h"

frmkanjiy1::frmkanjiy1(program& app_) : QMainWindow(), app(app_) {}

void frmkanjiy1::Form_Load()
{
    setWindowTitle(QStringLiteral("ことりノート　4ねん"));
}
