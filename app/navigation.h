#pragma once
#include "screens/program.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

// Opens the real forms; each top-level screen deletes itself when it closes.
// While a pupil works on a drill or looks at the score, the screen that comes
// next is built ahead, hidden: a new display-sized window spends most of its
// first showing on making its surface.
struct screen_navigator : navigator {
    program* app = nullptr;
    screen_navigator();
    void open_cover() override;
    void open_drill(drill_kind kind) override;
    void open_score() override;
    void open_editor() override;
    void run_learners(QWidget* parent) override;
    void run_grade_table(QWidget* parent) override;
    void run_folder_chooser(QWidget* parent) override;
    void run_line_width(QWidget* parent) override;
    std::unique_ptr<QDialog> load_score_table(QWidget* parent, score_book& kiroku) override;
    void end_run() override;
    void drill_may_start() override;

    // A pupil looks at a new screen for longer than this before doing anything;
    // what is built ahead waits for it (tests shorten it).
    std::chrono::milliseconds settle_delay{250};

    // the screen built ahead, if any (hidden until it is opened)
    QWidget* spare_screen() const { return spare.data(); }

private:
    template <typename Form>
    QWidget* open();
    template <typename Form>
    void build_spare();
    // the one place that knows which form shows which kind of drill
    template <typename Act>
    void with_drill_form(drill_kind kind, Act act);
    void build_spare_drill(drill_kind kind);
    void drop_spare();
    QPointer<QWidget> spare;
    // the pupil's pause on the cover after choosing, before the drill is built ahead
    QTimer chosen;
};
