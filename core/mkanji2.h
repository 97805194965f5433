#pragma once
// The state every screen shares for the whole run. One instance, owned by the
// running program and handed to each screen by reference.
#include "problem.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct mkanji2 {
    // switches
    bool seiseki_siyou = false;
    bool oto = false;
    bool kakimode = false;
    bool kojin = false;
    bool kiroku_mati = false;
    // counters
    int16_t seikai_su = 0;
    int16_t mondai_su = 0;
    int16_t futosa = 0;
    // texts
    QString naiyou;
    QString namae;
    QString hozon_basyo;
    QString font_name;
    bool font_bold = false;
    bool font_italic = false;
    // one problem set, slots 0..9
    std::array<problem, 10> problems{};

    // The drill to ask. A set's ten slots are asked in a drawn order; after
    // load_plan, plan_files holds the set file of each planned slot 0..n-1, and
    // those are asked in order.
    QString set_file;  // the set the slots were loaded from, as the cover lists it
    std::vector<QString> plan_files;
    // the finished drill's answers, in the order asked (drill_model::finish)
    std::vector<drill_outcome> last_drill;
};

// hozon_basyo holds a path, or exactly "app_path" for the program folder.
inline const QString app_path_word = QStringLiteral("app_path");

inline QString problem_folder(const mkanji2& st, const QString& program_folder)
{
    return st.hozon_basyo == app_path_word ? program_folder : st.hozon_basyo;
}

// The problems with their count, as a load that may break off found them.
// Putting them back, shifting and clearing touch only what the editor and the
// problem-set file handle (sentence, answer, position, length): a slot's
// kanji and display sentence belong to the reading drill.
struct problem_slots {
    int16_t mondai_su = 0;
    std::array<problem, 10> problems{};
};

// Slot i as one problem, and back.
problem slot_problem(const mkanji2& st, int i);
void set_slot(mkanji2& st, int i, const problem& p);

// What a load that breaks off half way must be able to put back.
problem_slots snapshot_slots(const mkanji2& st);
void restore_slots(mkanji2& st, const problem_slots& saved);

// Slot i forgets its problem: sentence, answer, position, length.
void clear_slot(mkanji2& st, int i);
// Every slot forgets its problem.
void clear_slots(mkanji2& st);
// Every slot forgets its sentence and answer (what a cover screen opening forgets).
void clear_sentences(mkanji2& st);
// Slots from..last (up to 9) each take the problem of the slot after them;
// slot 9, when reached, is emptied: the problem at `from` is gone.
void shift_slots_up(mkanji2& st, int from, int last);
