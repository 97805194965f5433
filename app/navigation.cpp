#include "navigation.h"

#include "cover/frmfile.h"
#include "cover/frmhyosi.h"
#include "editor/frmmondai.h"
#include "reading/frmkanjiy1.h"
#include "results/frmkekka.h"
#include "results/frmsiyousya.h"
#include "results/frmtokuten.h"
#include "writing/frmfutosa.h"
#include "writing/frmshosha.h"

#include <QApplication>
#include <QWidget>

namespace {
template <typename Form>
void open_top_level(program& app)
{
    auto* f = new Form(app);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->Form_Load();
    f->show();
}

template <typename Form>
void run_modal(program& app, QWidget* parent)
{
    Form f(app, parent);
    f.Form_Load();
    f.exec();
}
}

void screen_navigator::open_cover() { open_top_level<frmhyosi>(*app); }
void screen_navigator::open_reading() { open_top_level<frmkanjiy1>(*app); }
void screen_navigator::open_writing() { open_top_level<frmshosha>(*app); }
void screen_navigator::open_score() { open_top_level<frmtokuten>(*app); }
void screen_navigator::open_editor() { open_top_level<frmmondai>(*app); }

void screen_navigator::run_learners(QWidget* parent) { run_modal<frmsiyousya>(*app, parent); }
void screen_navigator::run_grade_table(QWidget* parent) { run_modal<frmkekka>(*app, parent); }
void screen_navigator::run_folder_chooser(QWidget* parent) { run_modal<frmfile>(*app, parent); }
void screen_navigator::run_line_width(QWidget* parent) { run_modal<frmfutosa>(*app, parent); }

std::unique_ptr<QDialog> screen_navigator::load_score_table(QWidget* parent, score_record& kiroku)
{
    return ::load_score_table(*app, kiroku, parent);
}

void screen_navigator::end_run()
{
    // no screen runs its closing steps: the event loop simply stops
    QApplication::exit(0);
}
