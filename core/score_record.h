#pragma once
// One score record as the grade table works on it: the results read from the
// current score file, a finished drill's result added as the newest, the name
// and school grade of the newest result changed, the whole saved or erased.
// The table shows this; it keeps no rows of its own.
#include "file_lock.h"
#include "score_book.h"
#include "score_file.h"

#include <optional>

// Other programs may change the same file meanwhile (a shared program folder):
// what this record adds and edits is kept apart from what it read, and each
// save applies it, under the file's lock, to the file as it is at that moment.
class score_record : public score_book {
public:
    // Reads the file at path (the current score file when it is called); a
    // missing file, or an empty path (no file of ours), is an empty record. The
    // record works on this file from now on. Results other programs left
    // pending beside it (see pending_rows.h) follow the file's, oldest first.
    void load(const QString& path);
    // Appends a result as the newest; false when the table has no row left for
    // it (only a damaged file fills all 103).
    bool add(const score_row& result) override;
    // The newest result takes this name and school grade; nothing when empty.
    void set_newest(const QString& name, int grade) override;
    // the same with the grade as its button's caption
    void set_newest(const QString& name, const QString& grade);
    // Under the lock: reads the file again; results others added since stay, in
    // their place; the edit of the newest result goes to that same result (same
    // row, same date, content and points), and is dropped if the result is no
    // longer there (erased meanwhile); the results added here follow at the end.
    // Saved unless that makes more than 100; the record then holds what the
    // file holds. Results others left pending go in too, before this record's.
    // When the lock is not had at once, the added results are first kept in
    // pending files of their own; if the lock is then not had within the wait,
    // they stay there for the next program that saves (saved: nothing is lost).
    save_outcome save() override;
    // Under the lock, replaces the file by the count 0, then lets the pending
    // results go; the results go only when that worked (a lock held too long by
    // another program fails it too). The answer record of the same results
    // ("X.kot" beside "X.dat", with its pending drills) goes with them, under
    // its own lock; when either cannot go, both stay as they were.
    file_error erase() override;
    // How long save and erase wait for another program's lock.
    std::chrono::milliseconds wait = lock_wait;

    const std::vector<score_row>& rows() const override { return results; }
    // the defaults as they were when the file was read, before anything was added
    const entry_defaults& loaded_defaults() const override { return at_load; }
    const QString& path() const { return file; }
    // what reading the file met, and where a damaged file was copied before its replace
    const score_load& loaded() const { return read_result; }
    QString kept_copy() const { return store.kept_copy(); }

private:
    struct newest_edit {
        size_t row;
        score_row was;
        QString name;
        int grade;
    };
    bool keep_pending();
    save_outcome merge(bool trusted);
    QString file;
    std::vector<score_row> results;
    // the pending files this record wrote for its added results
    std::vector<QString> mine;
    // of results: how many came from the file, then the changes not saved yet
    size_t from_file = 0;
    std::optional<newest_edit> edit;
    entry_defaults at_load;
    score_load read_result;
    score_store store;
};

// What the score screen does as it opens with the grade table in use: reads the
// current score file, adds the drill's result with the school grade of the
// result before it, and saves. The record then holds what the table shows.
save_outcome record_finished_drill(score_record& record, const mkanji2& st, const QString& program_folder,
                                   const QDate& today);
