#pragma once
// Problem-set files (.ka4, and .kam for the editor): a count line, then one
// line per problem: sentence, answer, position, length.
#include "mkanji2.h"
#include "record_file.h"

// A set of ten problems is a few hundred bytes; a file far beyond that is no set
// of ours (and a sentence of megabytes would stall the screens that show it).
constexpr qint64 max_problem_set_file_size = 64 * 1024;

// Fills mondai_su and the slots for a drill; the answer goes to kotae for the
// writing drill and to kanji for the reading drill. On success naiyou becomes
// "かく," or "よむ," and the set's name. On failure the slots read so far stay.
file_error load_for_drill(mkanji2& st, const QString& folder, const QString& file_name);

// Loads the file at a full path for the editor; the answer always goes to kotae.
file_error load_for_editor(mkanji2& st, const QString& path);

// The loaders' common part, over a reader already opened.
file_error read_problem_set(mkanji2& st, record_reader& in, bool answer_to_kotae);

// Writes mondai_su and slots 0..mondai_su, replacing the file whole.
file_error save_from_editor(const mkanji2& st, const QString& path);

// The name a set carries in the grade table: the file name less its last four characters.
QString set_name(const QString& file_name);
