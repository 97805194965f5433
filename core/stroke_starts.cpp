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
        for (const QJsonValue& stroke : strokes.toArray()) {
            const QJsonArray xy = stroke.toArray();
            if (xy.size() < 2) {
                starts.clear();  // a stroke without its start: no numbers rather than wrong ones
                break;
            }
            starts.emplace_back(std::clamp(xy[0].toDouble() / units, 0.0, 1.0),
                                std::clamp(xy[1].toDouble() / units, 0.0, 1.0));
        }
        break;
    }
    return starts;
}
