/*
 * Turns the starting point of each model stroke into fractions of the square, reading the data
 * file only when first asked.
 */
#include "stroke_starts.h"

#include <algorithm>

namespace {
// the data's squares are 256 units wide
constexpr double units = 256.0;
}

void stroke_starts::load()
{
    loaded = true;
    data = read_stroke_data(file);
}

bool stroke_starts::available()
{
    if (!loaded) load();
    return !data.empty();
}

const std::vector<QPointF>& stroke_starts::of(char32_t kanji)
{
    if (!loaded) load();
    auto [it, fresh] = asked.try_emplace(kanji);
    // A character the data lacks keeps its empty list, so it is searched for once.
    if (fresh)
        if (const kakijun::reference* r = data.find(QString::fromUcs4(&kanji, 1)))
            for (const kakijun::ref_stroke& one : *r)
                it->second.emplace_back(std::clamp(one.from.x() / units, 0.0, 1.0),
                                        std::clamp(one.from.y() / units, 0.0, 1.0));
    return it->second;
}
