#include "stroke_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

QString default_stroke_data_path()
{
    return QStringLiteral("/usr/lib/python3/dist-packages/kanjidraw/data.json");
}

std::optional<kakijun::reference> strokes_from_json(const QJsonValue& strokes)
{
    const QJsonArray list = strokes.toArray();
    if (list.isEmpty()) return std::nullopt;
    kakijun::reference r;
    for (const QJsonValue& s : list) {
        const QJsonArray xy = s.toArray();
        if (xy.size() != 4 || !xy[0].isDouble() || !xy[1].isDouble() || !xy[2].isDouble() || !xy[3].isDouble())
            return std::nullopt;
        r.push_back({QPointF(xy[0].toDouble(), xy[1].toDouble()), QPointF(xy[2].toDouble(), xy[3].toDouble())});
    }
    return r;
}

stroke_data parse_stroke_data(const QByteArray& json)
{
    stroke_data out;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return out;
    const QJsonObject groups = doc.object();
    for (auto g = groups.begin(); g != groups.end(); ++g) {
        const QJsonObject chars = g.value().toObject();
        for (auto c = chars.begin(); c != chars.end(); ++c)
            if (std::optional<kakijun::reference> r = strokes_from_json(c.value())) out.kanji.insert(c.key(), *r);
    }
    return out;
}
