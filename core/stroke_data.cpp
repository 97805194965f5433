#include "stroke_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

stroke_data parse_stroke_data(const QByteArray& json)
{
    stroke_data out;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return out;
    const QJsonObject groups = doc.object();
    for (auto g = groups.begin(); g != groups.end(); ++g) {
        const QJsonObject chars = g.value().toObject();
        for (auto c = chars.begin(); c != chars.end(); ++c) {
            const QJsonArray strokes = c.value().toArray();
            kakijun::reference r;
            bool whole = !strokes.isEmpty();
            for (const QJsonValue& s : strokes) {
                const QJsonArray xy = s.toArray();
                if (xy.size() != 4 || !xy[0].isDouble() || !xy[1].isDouble() || !xy[2].isDouble() ||
                    !xy[3].isDouble()) {
                    whole = false;
                    break;
                }
                r.push_back({QPointF(xy[0].toDouble(), xy[1].toDouble()),
                             QPointF(xy[2].toDouble(), xy[3].toDouble())});
            }
            if (whole) out.kanji.insert(c.key(), r);
        }
    }
    return out;
}
