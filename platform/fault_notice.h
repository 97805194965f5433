#pragma once
// What the pupil and the teacher are told when the machine refuses to keep a
// file: short, kind, in kana a nine-year-old reads, one title for all.
#include "platform.h"

enum class fault_notice {
    score_not_saved,        // the grade table could not write its score file
    score_not_erased,       // erasing the record could not replace the file
    learner_not_saved,      // a new learner could not be written down
    learner_not_removed,    // a learner (or all) could not be taken off the list
    settings_not_saved,     // yomisettei.dat could not be rewritten
    problem_set_not_saved,  // the editor could not write the set file
};

QString fault_text(fault_notice what);
QString fault_title();

// An OK box with the text and title above.
void tell_fault(prompts& ask, QWidget* parent, fault_notice what);
