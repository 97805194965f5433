#pragma once
// The learner list k4siyou.dat: a plain count line, then one plain line per
// name, exactly as typed. Each learner has a score file "k4" + name + ".dat".
#include "record_file.h"

#include <QStringList>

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

// Reads and rewrites the list; the first rewrite of a damaged list keeps a copy first.
class learner_store {
public:
    learner_load read(const QString& program_folder);
    file_error write(const QString& program_folder, const QStringList& names);

    // A fresh score file holding the count 0 as a plain line. Results already
    // in a file of that name are kept beside it first.
    static file_error create_score_file(const QString& program_folder, const QString& name);
    // A file that is already gone is no failure.
    static bool delete_score_file(const QString& program_folder, const QString& name);

private:
    QString damaged_path;
};
