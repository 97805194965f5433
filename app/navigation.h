#pragma once
#include "screens/program.h"

// Opens the real forms; each top-level screen deletes itself when it closes.
struct screen_navigator : navigator {
    program* app = nullptr;
    void open_cover() override;
    void open_reading() override;
    void open_writing() override;
    void open_score() override;
    void open_editor() override;
    void run_learners(QWidget* parent) override;
    void run_grade_table(QWidget* parent) override;
    void run_folder_chooser(QWidget* parent) override;
    void run_line_width(QWidget* parent) override;
    std::unique_ptr<QDialog> load_score_table(QWidget* parent, score_record& kiroku) override;
    void end_run() override;
};
