#pragma once
// Where the program keeps its files, decided once at start.
//
// - Installed (the executable in a prefix's bin/ with share/fudemaru4/ beside
//   it): the program folder is the per-user data folder
//   $XDG_DATA_HOME/fudemaru4 (default ~/.local/share/fudemaru4); sounds and
//   default files come from share/fudemaru4/, the sound module from
//   lib/fudemaru4/.
// - Portable (anywhere else, e.g. a copied folder on a USB stick): everything
//   lies beside the executable.
// - A folder chosen with --folder DIR or FUDEMARU4_FOLDER=DIR replaces the
//   program folder in either case; sounds and module stay where the layout
//   puts them.
// Writability never decides the layout: as root every folder can be written.
#include <QString>
#include <QStringList>

inline const QString folder_variable = QStringLiteral("FUDEMARU4_FOLDER");

enum class folder_origin { beside_program, data_folder, chosen };

struct program_places {
    QString program;  // settings file, learner list, score files, "app_path"
    QString shared;   // read-only defaults and sounds
    QString modules;  // the sound and handwriting modules
    folder_origin origin = folder_origin::beside_program;
};

// The executable's folder lies in an install prefix: named bin, with
// ../share/fudemaru4 a folder.
bool installed_layout(const QString& exe_folder);

// The per-user data folder from the two variables ($XDG_DATA_HOME only when it
// is an absolute path, as the base-directory rules say).
QString user_data_folder(const QString& xdg_data_home, const QString& home);

// chosen: the --folder value, else the variable's value, else empty. A relative
// chosen folder is taken from current_folder.
program_places find_places(const QString& exe_folder, const QString& chosen, const QString& xdg_data_home,
                           const QString& home, const QString& current_folder);

enum class folder_fault { none, missing, not_a_folder, not_writable, cannot_create };

// Whether the program can keep its files in folder (a file is really created
// and removed there: permission bits alone say nothing for root or a
// read-only mount).
folder_fault check_folder(const QString& folder);

// What the folder's file system holds for several programs sharing it: an
// exclusive create (a second creation of a name that is there fails) and a
// rename over a file (the file is then replaced). A network folder may hold
// neither; saving then keeps every change in files of its own as well.
struct folder_sharing {
    bool exclusive_create = true;
    bool rename_over = true;
    bool holds() const { return exclusive_create && rename_over; }
};
folder_sharing probe_sharing(const QString& folder);
// The box that says so, naming the folder.
QString sharing_fault_text(const folder_sharing& found, const QString& folder);

// Makes the data folder (and its parents) when it is missing.
folder_fault make_folder(const QString& folder);

// Fills a program folder that has no settings file yet with the defaults of
// shared: the settings file and the sample sets, each only where missing. A
// folder that already has its settings file gets nothing, so a sample set
// the teacher deleted stays deleted. Returns the names copied; a copy that
// fails is left out (and its target not made).
QStringList fill_defaults(const QString& shared, const QString& program);

// The command line, after Qt took its own options.
struct start_options {
    enum class action { run, help, version, error } what = action::run;
    QString folder;  // --folder DIR; empty when not given
    QString error;   // for action::error: what was wrong, in English and Japanese
};
start_options parse_start_options(const QStringList& arguments);  // without argv[0]

QString help_text(const QString& version);
QString version_text(const QString& version);

// The message box text for a program folder that cannot be used.
QString folder_fault_text(folder_fault fault, const QString& folder);
