#pragma once
// The learner list k4siyou.dat: a plain count line, then one plain line per
// name, exactly as typed. Each learner has a score file "k4" + name + ".dat"
// and, once they have drilled with the grade table in use, an answer record
// "k4" + name + ".kot"; both go with the learner.
#include "file_lock.h"
#include "guarded_replace.h"
#include "record_file.h"

#include <QStringList>

#include <functional>

inline const QString learner_list_file_name = QStringLiteral("k4siyou.dat");

struct learner_load {
    QStringList names;
    file_error error = file_error::none;  // a missing list is an empty one, no error
    bool damaged = false;                 // fewer names than the count, or more, or bad bytes
};

// Why a typed name cannot become a learner.
enum class name_fault {
    none,
    empty,
    file_name,   // a character no file name of ours may hold
    read_back,   // a comma, a leading blank: the list would give it back changed
    code_page,   // a character the list file cannot hold and give back
};

name_fault check_learner_name(const QString& name);

// The reading of the list over a reader already opened (or that failed to open
// with `opened`); learner_store::read is this over k4siyou.dat.
learner_load read_learner_list(record_reader& in, file_error opened = file_error::none);
// The lines learner_store::write writes for these names.
record_writer learner_list_lines(const QStringList& names);

// How adding a learner went.
enum class add_outcome {
    added,
    refused,    // a name check_learner_name does not pass: nothing written
    same_name,  // listed already, character for character: nothing written
    not_saved,  // the score file or the list could not be written (or the name is too long
                // to be a file name): everything is as it was before
};

// The learner list as the program knows it, with the learners' score files.
// Every change goes to the files at once; a change that cannot be finished is
// undone, so the list, the files and names() keep agreeing. The first rewrite
// of a list that was read damaged keeps a copy of it first. Several programs
// may share the folder: each change holds the list's lock, reads the list again
// and applies itself to what it finds (names() then shows that).
class learner_store {
public:
    // Reads k4siyou.dat; names() then holds what it read.
    learner_load read(const QString& program_folder);
    // Rewrites the list whole; on success these names become names().
    file_error write(const QString& program_folder, const QStringList& names);
    const QStringList& names() const { return listed; }

    // Creates the learner's score file holding the count 0, appends the name and
    // rewrites the list. When the list cannot be rewritten, the score file is
    // removed again, or, where a file of that name was there before, put back.
    // An answer record a lost learner of that name left goes aside as ".old"
    // (its pending drills as their names + ".old") once the learner is added.
    add_outcome add(const QString& program_folder, const QString& name);
    // Removes learner `index` (0-based, of names()) and the learner's records:
    // the score file, the answer record and what others left pending beside
    // them are moved aside, the list rewritten without the learner, then the
    // files deleted. False: the learner is still listed, in names() as in the
    // file, and every file of theirs is where it was (something that is not a
    // file of ours in a record's place, a list that could not be locked, read
    // or rewritten).
    bool remove(const QString& program_folder, int index);
    // Deletes every learner's records, in list order, then rewrites the list.
    // A learner whose files would not go stays listed, with all of them. False when anybody stayed or
    // the list could not be rewritten; names() is then what the list file holds.
    bool remove_all(const QString& program_folder);

    // A fresh score file holding the count 0 as a plain line. Results already
    // in a file of that name are kept beside it first (the copy's path to *kept).
    static file_error create_score_file(const QString& program_folder, const QString& name,
                                        QString* kept = nullptr);
    // A file that is already gone is no failure.
    static bool delete_score_file(const QString& program_folder, const QString& name);

    // How long a change waits for another program's lock. An add that does not
    // get it in that time is kept in a pending file (see pending_rows.h) and
    // counts as added; the next change of the list puts it in.
    std::chrono::milliseconds wait = lock_wait;

    // The steps of remove, each of which a test can make fail.
    enum class remove_step { move_aside, rewrite_list, delete_file, put_back };
    std::function<bool(remove_step)> refuse;

private:
    // Moves the records of `going` aside, rewrites the list as `rest` (with
    // those whose files cannot all be moved still in it), then deletes them;
    // when the list cannot be rewritten the files are put back. The names that
    // stayed listed.
    QStringList remove_learners(const QString& program_folder, const QStringList& going, const QStringList& rest);
    // the list as read, with the names others left pending after it
    void take_pending(const QString& program_folder);
    void drop_pending_seen(const QString& program_folder, const QString& removed = QString());
    // Under the list's lock: the list as it is now (another program may have
    // changed it); false when it is there but cannot be read.
    bool reread(const QString& program_folder);
    QStringList listed;
    replace_guard guard;
};
