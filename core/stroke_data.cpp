/*
 * Reads model strokes from a JSON file and hands them out by character. read_stroke_data limits
 * the file size, parse_stroke_data walks the groups and their characters, and strokes_from_json
 * checks each stroke list before add stores it. Coordinates lie in one flat float array, with an
 * index of spans that must be sorted before find can search it. find builds the point form of a
 * character when it is first asked for and keeps it in a cache under a lock.
 */
#include "stroke_data.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

QString default_stroke_data_path()
{
    return QStringLiteral("/usr/lib/python3/dist-packages/kanjidraw/data.json");
}

std::optional<kakijun::reference> strokes_from_json(const QJsonValue& strokes)
{
    // toArray gives an empty array for a value of another type, so that is refused here together
    // with an empty list.
    const QJsonArray list = strokes.toArray();
    if (list.isEmpty() || list.size() > most_model_strokes) return std::nullopt;
    const auto number = [](const QJsonValue& v, double& out) {
        if (!v.isDouble()) return false;
        out = v.toDouble();
        return std::isfinite(out) && out >= lowest_model_number && out <= highest_model_number;
    };
    kakijun::reference r;
    for (const QJsonValue& s : list) {
        const QJsonArray xy = s.toArray();
        double n[4] = {};
        // One bad stroke refuses the whole character: leaving it out would shift the numbers of
        // the strokes after it.
        if (xy.size() != 4 || !number(xy[0], n[0]) || !number(xy[1], n[1]) || !number(xy[2], n[2]) ||
            !number(xy[3], n[3]))
            return std::nullopt;
        r.push_back({QPointF(n[0], n[1]), QPointF(n[2], n[3])});
    }
    return r;
}

// The cache holds a mutex, which cannot be moved, so it sits behind a pointer to let the object
// itself move.
stroke_data::stroke_data() : asked(std::make_unique<asked_cache>()) {}
stroke_data::stroke_data(stroke_data&&) noexcept = default;
stroke_data& stroke_data::operator=(stroke_data&&) noexcept = default;
stroke_data::~stroke_data() = default;

void stroke_data::add(char32_t character, const kakijun::reference& strokes)
{
    // An equal character also clears the flag, so that duplicates reach the step in
    // parse_stroke_data that removes them.
    if (!index.empty() && index.back().character >= character) sorted = false;
    // The span stores where its floats begin, so it has to be pushed before the numbers are.
    index.push_back({character, quint32(numbers.size()), quint32(strokes.size())});
    for (const kakijun::ref_stroke& s : strokes)
        for (double v : {s.from.x(), s.from.y(), s.to.x(), s.to.y()}) numbers.push_back(float(v));
}

std::vector<char32_t> stroke_data::characters() const
{
    std::vector<char32_t> out;
    for (const span& s : index) out.push_back(s.character);
    return out;
}

const kakijun::reference* stroke_data::find(const QString& character) const
{
    const QList<uint> code = character.toUcs4();
    // asked is null in an object that has been moved from; such an object finds nothing.
    if (code.size() != 1 || !asked) return nullptr;
    const char32_t c = code[0];
    const auto it = std::lower_bound(index.begin(), index.end(), c,
                                     [](const span& s, char32_t k) { return s.character < k; });
    if (it == index.end() || it->character != c) return nullptr;
    // Held until the return, so a second thread asking for the same character cannot see a
    // half-filled entry. The pointer returned leads into the cache and must not outlive it.
    const std::lock_guard<std::mutex> hold(asked->lock);
    auto [at, fresh] = asked->built.try_emplace(c);
    if (fresh)
        for (quint32 k = 0; k < it->strokes; ++k) {
            // Four floats a stroke: with first 12, stroke 2 is read from numbers 20 to 23.
            const float* n = numbers.data() + it->first + 4 * k;
            at->second.push_back({QPointF(n[0], n[1]), QPointF(n[2], n[3])});
        }
    return &at->second;
}

stroke_data parse_stroke_data(const QByteArray& json)
{
    stroke_data out;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return out;
    const QJsonObject groups = doc.object();
    for (auto g = groups.begin(); g != groups.end(); ++g) {
        const QJsonObject chars = g.value().toObject();
        for (auto c = chars.begin(); c != chars.end(); ++c) {
            const QList<uint> code = c.key().toUcs4();
            // Keys that are not exactly one code point are skipped, and the rest of the group is
            // still read.
            if (code.size() != 1) continue;
            if (std::optional<kakijun::reference> r = strokes_from_json(c.value())) out.add(code[0], *r);
        }
    }
    if (!out.sorted) {
        // the numbers stay where they are; only the index is put in order
        std::stable_sort(out.index.begin(), out.index.end(),
                         [](const stroke_data::span& a, const stroke_data::span& b) { return a.character < b.character; });
        // a character given twice keeps its first entry
        out.index.erase(std::unique(out.index.begin(), out.index.end(),
                                    [](const stroke_data::span& a, const stroke_data::span& b) {
                                        return a.character == b.character;
                                    }),
                        out.index.end());
        // find relies on this order, and a later add clears the flag again if it breaks it.
        out.sorted = true;
    }
    out.index.shrink_to_fit();
    out.numbers.shrink_to_fit();
    return out;
}

stroke_data read_stroke_data(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > largest_stroke_file) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Asks for one byte over the limit, so a file that grew after the size check is noticed and
    // refused instead of being parsed cut short.
    const QByteArray bytes = f.read(largest_stroke_file + 1);
    if (bytes.size() > largest_stroke_file) return {};
    return parse_stroke_data(bytes);
}
