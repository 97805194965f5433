#include "frmshosha.h"

frmshosha::frmshosha(program& app_) : QMainWindow(), app(app_) {}

void frmshosha::Form_Load()
{
    setWindowTitle(QStringLiteral("ペンギンノート　４年"));
}
