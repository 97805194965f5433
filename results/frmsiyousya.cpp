#include "frmsiyousya.h"

frmsiyousya::frmsiyousya(program& app_, QWidget* parent) : QDialog(parent), app(app_) {}

void frmsiyousya::Form_Load()
{
    setWindowTitle(QStringLiteral("learners"));
}
