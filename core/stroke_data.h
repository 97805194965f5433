#pragma once
// The model strokes of every kanji, from a JSON file: an object whose values
// (one per stroke count) map each character to its strokes, each stroke as
// [x1, y1, x2, y2] in a 256 x 256 box, in writing order.
#include "kakijun.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

class QJsonValue;

// Where Debian's python3-kanjidraw keeps the file.
QString default_stroke_data_path();

struct stroke_data {
    QHash<QString, kakijun::reference> kanji;
    const kakijun::reference* find(const QString& character) const
    {
        const auto it = kanji.constFind(character);
        return it == kanji.constEnd() ? nullptr : &*it;
    }
};

// Empty when the bytes are not such a file; entries that are not four numbers
// per stroke are left out.
stroke_data parse_stroke_data(const QByteArray& json);

// One character's strokes, from its value in the file; none unless every
// stroke is four numbers.
std::optional<kakijun::reference> strokes_from_json(const QJsonValue& strokes);
