#pragma once
// Reading the pupil's strokes against the model strokes of a kanji: which
// strokes of the pad belong to which character, whether the strokes come in the
// model's order and direction, and whether the recognizer's guesses can be
// taken as "the target was written here".
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kakijun {

// One stroke as the mouse drew it, in pad pixels, in drawing order.
using stroke_points = std::vector<QPointF>;
using ink = std::vector<stroke_points>;

// A model stroke: where the brush starts and where it leaves the paper, in a
// 256 x 256 character box.
struct ref_stroke {
    QPointF from, to;
};
using reference = std::vector<ref_stroke>;

// Bounding box of the strokes' ends (curves are compared by their ends, so
// the box is taken the same way for the pupil and for the model).
QRectF end_bounds(const ink& strokes);
QRectF end_bounds(const reference& strokes);

// The pad's strokes as `count` characters side by side, left to right. A
// stroke goes to the character its middle lies in; the cut is the widest empty
// column between strokes, unless a cut that gives each character its model's
// number of strokes is nearly as wide (`expected` may be empty or short).
std::vector<ink> split_characters(const ink& strokes, int count,
                                  const std::vector<int>& expected = {});

// The strokes moved and scaled so that they fill the middle of a square of
// `side` (the longer side of their box becomes 0.8 of it), as a recognizer
// wants one character in a box of its own.
ink in_square(const ink& strokes, double side);

enum class fault { none, missing, extra, order, reversed };

struct order_check {
    fault kind = fault::none;
    int stroke = 0;  // 1-based model stroke meant (missing, order, reversed); 0 for extra
};

// Compares the pupil's strokes of one character with its model: count first,
// then order, then direction; the first fault found is named. Each stroke is
// read whole (its ends, its middle, a hook at either end cut off) after the
// character's turn, shear and size are undone.
order_check check_order(const ink& pupil, const reference& model);

// How far the pupil's strokes are from the model's, whatever their order and
// direction: 0 for a perfect copy, near 1 for a different character (per
// stroke, the distances of its two ends, without a hook, to its partner's, in
// character boxes once the character's turn and shear are undone; a stroke
// without a partner counts 1).
double shape_distance(const ink& pupil, const reference& model);

// The pupil's strokes put in the model's order and direction, by the same
// pairing as check_order; strokes without a partner go last. A recognizer
// that reads by stroke order then reads the shape alone.
ink in_model_order(const ink& pupil, const reference& model);

// One guess of the recognizer, best first.
struct candidate {
    QString text;
    float score = 0;
};

// Whether the writing can be taken for `target`: the recognizer's guesses and
// the distance to the model strokes of any character (nothing when the stroke
// data has no such character) decide together.
bool accepts(const QString& target, const std::vector<candidate>& guesses,
             const std::function<std::optional<double>(const QString&)>& distance_to);

// The same for writing the recognizer did not take for the target, read again
// in the model's order (`again`): only the target first, strokes close to its
// model and no guess of either reading fitting better count, since any
// strokes put in the target's order read more like it.
bool accepts_reordered(const QString& target, const std::vector<candidate>& guesses,
                       const std::vector<candidate>& again,
                       const std::function<std::optional<double>(const QString&)>& distance_to);

// The line shown under the verdict; empty when nothing is to be said.
// `character` is 0-based, `characters` how many the answer has.
QString order_line(const order_check& c, int character, int characters, int model_strokes);

// The characters of an answer (a surrogate pair counts as one).
std::vector<QString> characters_of(const QString& answer);

}  // namespace kakijun
