#pragma once
// The program's optional modules (the sounds, the handwriting reader, the
// teacher's tools) are Qt plugins whose interface id ends in the program's
// version: a module left from another version is refused before any of its
// code runs, as the interface it implements may differ. Each module links none
// of the program's libraries: what it uses of them is the program's own copy.
#include "core/version.h"

#include <QString>

class QObject;

// One module as the program knows it: its file and its interface id.
struct module_kind {
    const char* file;      // libfudemaru_*.so
    const char* iid_base;  // the interface id without the version
    const char* iid;       // the one this program takes
    QString name;          // how its messages name it
};
extern const module_kind sound_module_kind;   // sound_plugin.h
extern const module_kind reader_module_kind;  // reader_plugin.h

// Where a module is: in folder, or beside the executable when folder is empty.
QString module_path(const module_kind& kind, const QString& folder);

struct opened_module {
    QObject* instance = nullptr;  // null: missing, not loadable or refused
    QString other_version;        // when refused for its version, the module's own message
    QString error;                // otherwise, why it did not load
};
// Loads the module at path (kept loaded for the run) and makes its object.
opened_module open_module(const module_kind& kind, const QString& path);

// What is said of a module of another version (name: how the message names it).
QString module_other_version_text(const QString& name, const char* iid_base, const QString& module_path,
                                  const QString& module_iid);
