#pragma once
// Where the screens' records are kept: the score records, the learner list, the
// settings and the record of every answer, each behind an interface of its own. The program keeps them in
// the code page 932 files of its folder (file_records.h); the screens know no
// file, no path and no lock, only these.
#include "answer_record.h"
#include "class_summary.h"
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
    // The lines of the class for the teacher, no results read yet: everybody's
    // first, then the learners as listed.
    virtual class_summary class_lines() = 0;
    // each line's results summed up, read now and written never
    virtual void read_records(class_summary& lines) = 0;
    class_summary read_class()
    {
        class_summary c = class_lines();
        read_records(c);
        return c;
    }
    // the results of one line, read now
    virtual std::vector<score_row> rows_of(const learner_summary& line) = 0;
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

// Every answer of every finished drill, per learner or for everybody.
struct answer_repository {
    virtual ~answer_repository() = default;
    // the current record's answers by kojin and namae, oldest first, with what
    // is still to be merged into it
    virtual std::vector<answer_row> read(const mkanji2& st) = 0;
    // the drill just finished (answers in the order asked) into the current record;
    // nothing for no answers
    virtual save_outcome record(const mkanji2& st, const std::vector<drill_outcome>& answers,
                                const QDateTime& now) = 0;
    // these learners' answers, and everybody's first when with_shared (names that
    // can have no record of ours are left out)
    virtual std::vector<learner_answers> read_class(const QStringList& names, bool with_shared) = 0;
    // the kanji missed most for these lines of the class: the whole class's
    // first, then one list per line; it may run beside the score records' reading
    virtual std::vector<missed_list> class_missed(const class_summary& lines) = 0;
};

// All of them together, as a program is handed them.
struct records {
    virtual ~records() = default;
    virtual score_repository& scores() = 0;
    virtual learner_repository& learners() = 0;
    virtual settings_repository& settings() = 0;
    virtual answer_repository& answers() = 0;
};
