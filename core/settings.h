#pragma once
// yomisettei.dat in the program folder (problem folder and drill font) and the
// one switch kept in the per-user settings store.
#include "mkanji2.h"
#include "record_file.h"

inline const QString settings_file_name = QStringLiteral("yomisettei.dat");
inline const QString default_drill_font = QStringLiteral("ＭＳ 明朝");

// Reads the four fields; a missing or broken file gives "app_path" and the
// default drill font, neither bold nor italic. Returns what the read met.
file_error read_settings_file(mkanji2& st, const QString& program_folder);

// The same over a reader already opened (or failed to open with `opened`).
file_error read_settings(mkanji2& st, record_reader& in, file_error opened = file_error::none);

// Replaces yomisettei.dat by one line: the given folder value and the current font.
// A file there that does not read whole is copied to yomisettei.dat.damaged first.
file_error write_settings_file(const mkanji2& st, const QString& program_folder,
                               const QString& folder_value);

// The store: organisation "morinoapri", group "password", key "seiseki_siyou",
// "True" or "False"; anything else, or nothing, is false.
void settei_yomi(mkanji2& st);
// False when the store could not be written (its file read-only, its folder
// missing or full); the switch then holds for this run only.
bool settei_hozon(const mkanji2& st);

// The teacher's switch for the writing drill's second opinion and order check,
// beside the grade-table switch: key "yomitori", "True" or "False"; absent or
// anything else gives `when_absent`.
bool yomitori_yomi(bool when_absent);
void yomitori_hozon(bool on);
