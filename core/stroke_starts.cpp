#include "stroke_starts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// the data's squares are 256 units wide
constexpr double units = 256.0;
// the file of the package is under 2 MB; anything far larger is not it
constexpr qint64 largest_file = 16 * 1024 * 1024;
}

QString default_stroke_data_path()
{
    return QStringLiteral("/usr/lib/python3/dist-packages/kanjidraw/data.json");
}

void stroke_starts::load()
{
    loaded = true;
    QFile f(file);
    if (f.size() > largest_file || !f.open(QIODevice::ReadOnly)) return;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    // {"stroke count": {"kanji": [[x1, y1, x2, y2], ...]}}
    const QJsonObject by_count = doc.object();
    for (auto group = by_count.begin(); group != by_count.end(); ++group) {
        const QJsonObject kanji = group.value().toObject();
        for (auto k = kanji.begin(); k != kanji.end(); ++k) {
            const QList<uint> cps = k.key().toUcs4();
            if (cps.size() != 1) continue;
            std::vector<QPointF> starts;
            for (const QJsonValue& stroke : k.value().toArray()) {
                const QJsonArray xy = stroke.toArray();
                if (xy.size() < 2) break;
                starts.emplace_back(std::clamp(xy[0].toDouble() / units, 0.0, 1.0),
                                    std::clamp(xy[1].toDouble() / units, 0.0, 1.0));
            }
            table.insert(char32_t(cps[0]), std::move(starts));
        }
    }
}

bool stroke_starts::available()
{
    if (!loaded) load();
    return !table.isEmpty();
}

const std::vector<QPointF>& stroke_starts::of(char32_t kanji)
{
    static const std::vector<QPointF> none;
    if (!loaded) load();
    const auto it = table.constFind(kanji);
    return it == table.constEnd() ? none : *it;
}
