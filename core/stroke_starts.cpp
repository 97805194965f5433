#include "stroke_starts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {
// the data's squares are 256 units wide
constexpr double units = 256.0;
// the file of the package is under 2 MB; anything far larger is not it
constexpr qint64 largest_file = 16 * 1024 * 1024;
}

void stroke_starts::load()
{
    loaded = true;
    QFile f(file);
    if (f.size() > largest_file || !f.open(QIODevice::ReadOnly)) return;
    // {"stroke count": {"kanji": [[x1, y1, x2, y2], ...]}}
    by_count = QJsonDocument::fromJson(f.readAll()).object();
}

bool stroke_starts::available()
{
    if (!loaded) load();
    return !by_count.isEmpty();
}

const std::vector<QPointF>& stroke_starts::of(char32_t kanji)
{
    if (!loaded) load();
    if (const auto it = asked.constFind(kanji); it != asked.constEnd()) return *it;
    std::vector<QPointF>& starts = asked[kanji];
    const QString key = QString::fromUcs4(&kanji, 1);
    for (auto group = by_count.constBegin(); group != by_count.constEnd(); ++group) {
        const QJsonValue strokes = group.value().toObject().value(key);
        if (!strokes.isArray()) continue;
        // a stroke not given whole: no numbers rather than wrong ones
        if (const std::optional<kakijun::reference> r = strokes_from_json(strokes))
            for (const kakijun::ref_stroke& one : *r)
                starts.emplace_back(std::clamp(one.from.x() / units, 0.0, 1.0), std::clamp(one.from.y() / units, 0.0, 1.0));
        break;
    }
    return starts;
}
