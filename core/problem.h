#pragma once
// One problem of a set: what a slot of the shared state holds.
#include <QString>
#include <cstdint>

struct problem {
    QString mondai;  // the sentence, its target word in kana
    QString kotae;   // the writing drill's answer (kanji); the reading drill's reading, derived
    QString kanji;   // the reading drill's kanji, shown in place of the kana
    QString hyoji;   // the reading drill's sentence as shown, derived
    int16_t iti = 0;     // 1-based position of the target's first kana
    int16_t mojisu = 0;  // the target's length in kana

    bool operator==(const problem& o) const
    {
        return mondai == o.mondai && kotae == o.kotae && kanji == o.kanji && hyoji == o.hyoji && iti == o.iti &&
               mojisu == o.mojisu;
    }
};

// One answer of a finished drill, in the order asked. set_file is the set's file
// name as the cover lists it (for a planned problem, the one it came from).
struct drill_outcome {
    QString set_file;
    problem p;
    bool right = false;
};
