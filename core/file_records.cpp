/*
 * Hands each repository call on to free functions that do the file work, adding the program folder
 * where they take one; no record or answer is kept here between calls.
 */
#include "file_records.h"

#include "score_record.h"
#include "settings.h"

// The caller owns the book, and each call loads a new one.
std::unique_ptr<score_book> file_scores::open(const mkanji2& st)
{
    auto record = std::make_unique<score_record>();
    record->load(current_score_file(st, folder));
    return record;
}

file_error file_settings::read(mkanji2& st) { return read_settings_file(st, folder); }

// Both are QStrings, so swapping them would still compile: `folder` is the member, `folder_value`
// the caller's.
file_error file_settings::write(const mkanji2& st, const QString& folder_value)
{
    return write_settings_file(st, folder, folder_value);
}

// From here to set_yomitori the `folder` member plays no part.
void file_settings::read_switch(mkanji2& st) { settei_yomi(st); }

bool file_settings::write_switch(const mkanji2& st) { return settei_hozon(st); }

bool file_settings::yomitori(bool when_absent) { return yomitori_yomi(when_absent); }

void file_settings::set_yomitori(bool on) { yomitori_hozon(on); }

std::vector<answer_row> file_answers::read(const mkanji2& st)
{
    // The path is worked out from `st` at each call, not remembered.
    return read_answers(current_answer_file(st, folder));
}

save_outcome file_answers::record(const mkanji2& st, const std::vector<drill_outcome>& answers, const QDateTime& now)
{
    return record_answers(st, answers, folder, now);
}

std::vector<learner_answers> file_answers::read_class(const QStringList& names, bool with_shared)
{
    return read_class_answers(folder, names, with_shared);
}
