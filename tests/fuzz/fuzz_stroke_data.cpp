// The model strokes file (data.json) of any content: what is taken is within
// the limits, and comparing writing with it always ends.
#include "core/kakijun.h"
#include "core/stroke_data.h"

#include <cmath>
#include <cstdint>

namespace {

bool sane(double v)
{
    return std::isfinite(v) && v >= lowest_model_number && v <= highest_model_number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const stroke_data d = parse_stroke_data(bytes);
    // a pupil's 十, somewhat off
    const kakijun::ink pupil{{{50, 118}, {120, 125}, {210, 121}}, {{130, 25}, {126, 120}, {129, 232}}};
    int compared = 0;
    for (char32_t c : d.characters()) {
        QString key;
        if (QChar::requiresSurrogates(c)) key = QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
        else key = QChar(char16_t(c));
        const kakijun::reference* r = d.find(key);
        if (!r || r->empty() || r->size() > size_t(most_model_strokes)) __builtin_trap();
        if (d.find(key) != r) __builtin_trap();
        for (const kakijun::ref_stroke& s : *r)
            if (!sane(s.from.x()) || !sane(s.from.y()) || !sane(s.to.x()) || !sane(s.to.y())) __builtin_trap();
        if (compared++ >= 8) continue;
        // the model against the pupil and against itself
        kakijun::ink own;
        for (const kakijun::ref_stroke& s : *r) own.push_back({s.from, (s.from + s.to) / 2, s.to});
        const kakijun::ink& own_ink = own;
        for (const kakijun::ink* p : {&pupil, &own_ink}) {
            const kakijun::order_check o = kakijun::check_order(*p, *r);
            if (o.stroke < 0 || o.stroke > int(r->size())) __builtin_trap();
            if (kakijun::in_model_order(*p, *r).size() != p->size()) __builtin_trap();
            const double far = kakijun::shape_distance(*p, *r);
            if (!(far >= 0)) __builtin_trap();
        }
    }
    return 0;
}
