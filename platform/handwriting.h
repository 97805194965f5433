#pragma once
// What the writing drill asks of the handwriting recognizer and of the model
// strokes. Both are large (a 26 MB model, 1.7 MB of strokes) and come from
// Debian packages that may be missing: nothing is loaded until prepare() or
// the first use, and without them the drill stays as it is.
#include "core/kakijun.h"

#include <QSizeF>
#include <vector>

struct handwriting {
    virtual ~handwriting() = default;
    // The recognizer and the stroke data are on this machine (looks at files only).
    virtual bool installed() const = 0;
    // Starts loading in the background; returns at once.
    virtual void prepare() = 0;
    // Loads (or waits for the load prepare() began); false when loading failed.
    virtual bool ready() = 0;
    // The best guesses for one character drawn in a box of `box` (strokes in its coordinates).
    virtual std::vector<kakijun::candidate> read(const kakijun::ink& strokes, QSizeF box,
                                                 int best) = 0;
    // Several characters at once, each in a box of `box`; the real recognizer
    // reads them side by side on threads of their own.
    virtual std::vector<std::vector<kakijun::candidate>> read_each(const std::vector<kakijun::ink>& characters,
                                                                   QSizeF box, int best)
    {
        std::vector<std::vector<kakijun::candidate>> out;
        for (const kakijun::ink& c : characters)
            out.push_back(c.empty() ? std::vector<kakijun::candidate>{} : read(c, box, best));
        return out;
    }
    // The model strokes of one character, or nothing.
    virtual const kakijun::reference* strokes_of(const QString& character) = 0;
};

// The part of the recognizer that lives in the reader module.
struct handwriting_engine {
    virtual ~handwriting_engine() = default;
    virtual std::vector<kakijun::candidate> classify(const kakijun::ink& strokes, QSizeF box,
                                                     int best) = 0;
    // A reading is over: what the model holds need not stay in memory.
    virtual void rest() {}
};
