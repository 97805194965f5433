#pragma once
// Pending changes of a record shared by several programs, kept in files of
// their own beside it, so that no change is lost where no lock can be had or
// trusted (a network folder):
//
// - "<record>.<id>.pending": one finished drill (a score file) or one new
//   learner (the learner list), written whole and synced under a name no other
//   program uses (id: host, process, time, a random number). It needs no lock.
// - "<record>.merged": which pending files the record holds already, row by
//   row: a pending id (or nothing) and a fingerprint of the row's date,
//   content and points. It is written before the record it describes, so it
//   never knows less than the record.
//
// Whoever holds the record's lock merges what is pending into it; a pending
// file goes only once it has been seen in the record read again. The record's
// own bytes stay what they always were.
#include "record_file.h"
#include "score_file.h"

#include <optional>
#include <vector>

// A name no other program makes: host, process, milliseconds, a random number.
QString new_pending_id();

struct pending_row {
    QString id;
    score_row row;
};
struct pending_learner {
    QString id;
    QString name;
};

// The file of a pending change of `record` (a full path).
QString pending_path(const QString& record, const QString& id);

// The bytes of the two kinds of pending file, and their readers: nullopt for
// anything that is not exactly such a file (cut short, another kind, bad id).
QByteArray pending_row_bytes(const pending_row& p);
std::optional<pending_row> read_pending_row(const QByteArray& bytes);
QByteArray pending_learner_bytes(const pending_learner& p);
std::optional<pending_learner> read_pending_learner(const QByteArray& bytes);

// Writes a pending file whole and synced.
file_error write_pending(const QString& record, const QString& id, const QByteArray& bytes);
// The pending files of a record, oldest first (by the time in the id); files
// that cannot be read are left out and left alone.
std::vector<pending_row> pending_rows_of(const QString& record);
std::vector<pending_learner> pending_learners_of(const QString& record);
// Any record's pending files as they are, oldest first: the id of each file's
// name and its bytes (regular files of at most `cap` bytes; the rest is left out).
struct pending_file {
    QString id;
    QByteArray bytes;
};
std::vector<pending_file> pending_files_of(const QString& record, qint64 cap);
// False only when the file is there and will not go.
bool remove_pending(const QString& record, const QString& id);

// The merge note: for each row of the record it describes, the pending id the
// row came from (empty for none) and the row's fingerprint.
struct merged_row {
    QString id;
    QString print;
};
using merge_note = std::vector<merged_row>;
QString row_print(const score_row& row);
QString merge_note_path(const QString& record);
QByteArray merge_note_bytes(const merge_note& note);
std::optional<merge_note> read_merge_note(const QByteArray& bytes);
// nullopt when there is no note: then the record holds no pending row
std::optional<merge_note> merge_note_of(const QString& record);
bool remove_merge_note(const QString& record);
file_error write_merge_note(const QString& record, const merge_note& note);

// Which pending rows the record's rows hold already. Rows the note knows (the
// same fingerprints from the first row on) tell by their id; rows after that
// (written by a copy of the program that keeps no note, or by two programs at
// once) take one pending row of the same date, content and points each, oldest
// first. The rest is what a merge still has to add.
struct pending_split {
    std::vector<pending_row> in_record;
    std::vector<pending_row> to_add;
    // of the record's rows: where each came from (empty id: from no pending file)
    merge_note note;
};
pending_split split_pending(const std::vector<score_row>& record, const std::optional<merge_note>& note,
                            const std::vector<pending_row>& pending);

// A record's rows as the screens show them: its own, then the results others
// left pending beside it that it does not hold yet, oldest first, while there
// are fewer than `room` rows. Reads only the pending files and the note.
std::vector<score_row> with_pending_rows(std::vector<score_row> rows, const QString& record, size_t room);

// A read that may meet a file another PC has just replaced: a file that reads
// damaged is read again a few times, briefly, before it counts as damaged.
score_load read_score_settled(score_store& store, const QString& path);
