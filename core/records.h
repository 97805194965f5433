#pragma once
// Where the screens' records are kept: the score records, the learner list and
// the settings, each behind an interface of its own. The program keeps them in
// the code page 932 files of its folder (file_records.h); the screens know no
// file, no path and no lock, only these.
#include "learners.h"
#include "mkanji2.h"
#include "score_book.h"

#include <memory>

// The score records: everybody's, and one per learner.
struct score_repository {
    virtual ~score_repository() = default;
    // The current record by kojin and namae, read now; a record that is not
    // there yet is an empty one.
    virtual std::unique_ptr<score_book> open(const mkanji2& st) = 0;
};

// The learner list, with each learner's own score record.
struct learner_repository {
    virtual ~learner_repository() = default;
    // reads the list; names() then holds what it read
    virtual learner_load read() = 0;
    virtual const QStringList& names() const = 0;
    // the learner gets an empty score record of their own and goes to the end of the list
    virtual add_outcome add(const QString& name) = 0;
    // learner `index` of names() goes, with their score record; false: still listed
    virtual bool remove(int index) = 0;
    // every learner goes; false when anybody stayed
    virtual bool remove_all() = 0;
};

// The problem folder and the drill font (yomisettei.dat), the grade-table
// switch and the teacher's reading switch (the per-user settings store).
struct settings_repository {
    virtual ~settings_repository() = default;
    // a missing or broken record gives "app_path" and the default drill font
    virtual file_error read(mkanji2& st) = 0;
    // the given folder value and the current font
    virtual file_error write(const mkanji2& st, const QString& folder_value) = 0;
    // seiseki_siyou; absent: false
    virtual void read_switch(mkanji2& st) = 0;
    // false: the switch holds for this run only
    virtual bool write_switch(const mkanji2& st) = 0;
    virtual bool yomitori(bool when_absent) = 0;
    virtual void set_yomitori(bool on) = 0;
};

// The three together, as a program is handed them.
struct records {
    virtual ~records() = default;
    virtual score_repository& scores() = 0;
    virtual learner_repository& learners() = 0;
    virtual settings_repository& settings() = 0;
};
