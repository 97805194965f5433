#pragma once
// The teacher's tools as the screens reach them. They live in a module of
// their own (libfudemaru_teacher.so), loaded when a teacher first asks for one:
// printing and its dialogs are not loaded before the cover is up.
#include "core/answer_record.h"
#include "core/score_file.h"
#include "core/version.h"

#include <QObject>
#include <QString>
#include <vector>

class QWidget;
struct program;

struct teacher_tools {
    virtual ~teacher_tools() = default;
    // The three sheets of the set at a full path, in the print preview.
    virtual void print_sheets(program& app, QWidget* parent, const QString& set_path) = 0;
    // The same sheets into a PDF file chosen in a save dialog.
    virtual void save_sheets(program& app, QWidget* parent, const QString& set_path) = 0;
    // The review sheet of the current record (the learner, or みんなで), in the
    // print preview; a box says so when nothing was missed yet.
    virtual void print_review(program& app, QWidget* parent) = 0;
    // Every learner of the list and みんなで, one line each.
    virtual void show_class(program& app, QWidget* parent) = 0;
    // One record's points over its drills.
    virtual void show_graph(program& app, QWidget* parent, const QString& who, const std::vector<score_row>& rows) = 0;
    // One record (who: the learner, or みんなで) into a CSV file chosen in a save dialog.
    virtual void export_record(program& app, QWidget* parent, const QString& who,
                               const std::vector<score_row>& rows) = 0;
    // The two above with the kanji that record's learner missed most: beneath the
    // graph, and as a second CSV file. Without them (show_graph, export_record),
    // those of the current learner's answer record.
    virtual void show_graph_with(program& app, QWidget* parent, const QString& who, const std::vector<score_row>& rows,
                                 const std::vector<missed_kanji>& missed)
    {
        Q_UNUSED(missed);
        show_graph(app, parent, who, rows);
    }
    virtual void export_record_with(program& app, QWidget* parent, const QString& who,
                                    const std::vector<score_row>& rows, const std::vector<missed_kanji>& missed)
    {
        Q_UNUSED(missed);
        export_record(app, parent, who, rows);
    }
};

// The module's interface id names the program's version: a module of another
// version is refused, not called through a table of functions that may differ.
#define FUDEMARU_TEACHER_IID_BASE "jp.morinoapri.fudemaru4.teacher_tools/"
#define FUDEMARU_TEACHER_IID FUDEMARU_TEACHER_IID_BASE FUDEMARU_VERSION
Q_DECLARE_INTERFACE(teacher_tools, FUDEMARU_TEACHER_IID)

// The tools of this run: app.teacher when set (tests put theirs there),
// else the module in app.modules (or beside the executable), loaded once. Null when it cannot be
// loaded or is of another version; the teacher has then been told.
teacher_tools* reach_teacher_tools(program& app, QWidget* parent);

// What the teacher is told when the module is missing or of another version.
inline const QString tools_missing_text = QStringLiteral("先生の道具が見つかりません。");
QString tools_other_version_text(const QString& module_path, const QString& module_iid);

// The problem-set filter of the open dialog, the editor's own.
inline const QString problem_set_filter = QStringLiteral("漢字問題４年|*.ka4|漢字問題ファイル|*.kam");
