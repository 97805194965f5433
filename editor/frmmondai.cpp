#include "frmmondai.h"

frmmondai::frmmondai(program& app_) : QMainWindow(), app(app_) {}

void frmmondai::Form_Load()
{
    setWindowTitle(QStringLiteral("editor"));
}
