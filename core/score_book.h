#pragma once
// One score record as the screens work on it, wherever it is kept.
#include "record_file.h"
#include "score_file.h"

enum class save_outcome {
    saved,
    full,    // more than 100 results: the record is not saved, the file keeps what it held
    failed,  // the folder or the disk refused, or no file of ours has the learner's name;
             // the file keeps what it held
    busy,    // another program held the file's lock for longer than the wait and nothing
             // could be kept pending (only an edit of the newest result): nothing written
};

// What the name box and the grade buttons start from: the newest result's name
// and the button of its school grade (the first button when none carries it).
struct entry_defaults {
    QString name;
    int grade = 0;
};
entry_defaults defaults_of(const std::vector<score_row>& rows);

// The row a finished drill adds: namae (empty in the shared mode), the date,
// the school grade, naiyou and the points.
score_row drill_result(const mkanji2& st, const QDate& today, int grade);
// the same with the grade as its button's caption
score_row drill_result(const mkanji2& st, const QDate& today, const QString& gakunen);

// One score record as the grade table works on it: the results it held when
// it was opened, a finished drill's result added as the newest, the name and
// school grade of the newest result changed, the whole saved or erased.
class score_book {
public:
    virtual ~score_book() = default;
    // false when the table has no row left for it (only a damaged record fills all 103)
    virtual bool add(const score_row& result) = 0;
    // the newest result takes this name and school grade; nothing when there is none
    virtual void set_newest(const QString& name, int grade) = 0;
    // saved unless that makes more than 100 results; afterwards the book holds
    // what the record holds (others may have added to it meanwhile)
    virtual save_outcome save() = 0;
    // the record emptied; none: nothing changed
    virtual file_error erase() = 0;
    virtual const std::vector<score_row>& rows() const = 0;
    // the defaults as they were when it was opened, before anything was added
    virtual const entry_defaults& loaded_defaults() const = 0;

    int16_t kaisu() const { return int16_t(rows().size()); }
    bool full() const { return kaisu() > max_saved_results; }
};

// Adds the drill's result, with the school grade of the result before it, and saves.
save_outcome record_finished_drill(score_book& book, const mkanji2& st, const QDate& today);
