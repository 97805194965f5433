#pragma once
// What every screen is handed: the shared state, the two folders, the machine,
// where the records are kept and the way to the other screens.
#include "core/drill_kind.h"
#include "core/mkanji2.h"
#include "platform/platform.h"

struct handwriting;

#include <chrono>
#include <memory>

class QDialog;
class QWidget;
class score_book;
struct records;
struct teacher_tools;
struct word_dictionary;

// How one screen reaches the next. The real one creates the forms; tests put a
// recorder in its place.
struct navigator {
    virtual ~navigator() = default;
    virtual void open_cover() = 0;
    // the drill of that kind, on the set the shared state holds
    virtual void open_drill(drill_kind kind) = 0;
    virtual void open_score() = 0;
    virtual void open_editor() = 0;
    // modal screens: return when they close
    virtual void run_learners(QWidget* parent) = 0;
    virtual void run_grade_table(QWidget* parent) = 0;
    virtual void run_folder_chooser(QWidget* parent) = 0;
    virtual void run_line_width(QWidget* parent) = 0;
    // the grade table over the record the score screen has just written into,
    // loaded and hidden: the score screen keeps it, to show it as it was left
    virtual std::unique_ptr<QDialog> load_score_table(QWidget* parent, score_book& kiroku) = 0;
    // ends the run at once, without any screen's closing steps
    virtual void end_run() = 0;
    // the cover has a set chosen, or its choices changed: a drill may start soon
    virtual void drill_may_start() {}
};

struct program {
    mkanji2& st;
    QString program_folder;
    platform plat;
    navigator& nav;
    // the reading drill's pause after a mark; tests shorten it
    std::chrono::milliseconds pause{1000};
    // the machine's kanji readings for the editor's helps; none: no helps
    word_dictionary* words = nullptr;
    // the teacher's tools, once reached (teacher/tools_api.h)
    teacher_tools* teacher = nullptr;
    // where the program's modules are; empty: beside the executable
    QString modules{};
    // the recognizer of the writing drill's second opinion; none: the drill as it always was
    handwriting* reader = nullptr;
    // the score records, the learners, the settings and the answers; none
    // handed in: the files of program_folder, from the first use on
    mutable std::shared_ptr<records> kept{};

    QString problem_folder() const { return ::problem_folder(st, program_folder); }
    records& rec() const;
};
