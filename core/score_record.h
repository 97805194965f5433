#pragma once
// One score record as the grade table works on it: the results read from the
// current score file, a finished drill's result added as the newest, the name
// and school grade of the newest result changed, the whole saved or erased.
// The table shows this; it keeps no rows of its own.
#include "score_file.h"

enum class save_outcome {
    saved,
    full,    // more than 100 results: the record is not saved, the file keeps what it held
    failed,  // the folder or the disk refused; the file keeps what it held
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
score_row drill_result(const mkanji2& st, const QDate& today, const QString& gakunen);

class score_record {
public:
    // Reads the file at path (the current score file when it is called); a
    // missing file is an empty record. The record works on this file from now on.
    void load(const QString& path);
    // Appends a result as the newest; false when the table has no row left for
    // it (only a damaged file fills all 103).
    bool add(const score_row& result);
    // The newest result takes this name and school grade; nothing when empty.
    void set_newest(const QString& name, const QString& grade);
    // Replaces the file by the count and the results, unless there are more than 100.
    save_outcome save();
    // Replaces the file by the count 0; the results go only when that worked.
    file_error erase();

    int16_t kaisu() const { return int16_t(results.size()); }
    const std::vector<score_row>& rows() const { return results; }
    bool full() const { return kaisu() > max_saved_results; }
    // the defaults as they were when the file was read, before anything was added
    const entry_defaults& loaded_defaults() const { return at_load; }
    const QString& path() const { return file; }
    // what reading the file met, and where a damaged file was copied before its replace
    const score_load& loaded() const { return read_result; }
    QString kept_copy() const { return store.kept_copy(); }

private:
    QString file;
    std::vector<score_row> results;
    entry_defaults at_load;
    score_load read_result;
    score_store store;
};

// What the score screen does as it opens with the grade table in use: reads the
// current score file, adds the drill's result with the school grade of the
// result before it, and saves. The record then holds what the table shows.
save_outcome record_finished_drill(score_record& record, const mkanji2& st, const QString& program_folder,
                                   const QDate& today);
