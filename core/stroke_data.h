#pragma once
// The model strokes of every kanji, from a JSON file: an object whose values
// (one per stroke count) map each character to its strokes, each stroke as
// [x1, y1, x2, y2] in a 256 x 256 box, in writing order.
#include "kakijun.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class QJsonValue;

// Where Debian's python3-kanjidraw keeps the file.
QString default_stroke_data_path();

// What a character of the file may hold before it counts as damaged: the
// package's largest has 30 strokes and every number lies in the 256 box. Far
// outside it, the comparisons of strokes would overflow.
constexpr int most_model_strokes = 64;
constexpr double lowest_model_number = -256, highest_model_number = 512;
// The package's file is under 2 MB; anything far larger is not it.
constexpr qint64 largest_stroke_file = 16 * 1024 * 1024;

// Kept compact (a few numbers per stroke): parsed whole the file takes many
// times its size, and a reading asks for a handful of characters.
class stroke_data {
public:
    stroke_data();
    stroke_data(stroke_data&&) noexcept;
    stroke_data& operator=(stroke_data&&) noexcept;
    ~stroke_data();

    // Stays valid as long as this object; safe from several threads.
    const kakijun::reference* find(const QString& character) const;
    int size() const { return int(index.size()); }
    std::vector<char32_t> characters() const;
    bool empty() const { return index.empty(); }

    void add(char32_t character, const kakijun::reference& strokes);

private:
    struct span {
        char32_t character;
        quint32 first;  // in numbers
        quint32 strokes;
    };
    std::vector<span> index;     // sorted by character once the file is read
    std::vector<float> numbers;  // four per stroke
    bool sorted = true;
    // the characters asked for, built once each
    struct asked_cache {
        std::mutex lock;
        std::unordered_map<char32_t, kakijun::reference> built;
    };
    std::unique_ptr<asked_cache> asked;
    friend stroke_data parse_stroke_data(const QByteArray& json);
};

// Empty when the bytes are not such a file; characters whose entry is not
// four numbers per stroke, or is damaged (see above), are left out.
stroke_data parse_stroke_data(const QByteArray& json);

// The file at path, read only when it is a regular file of at most
// largest_stroke_file bytes (a FIFO or a device would never end).
stroke_data read_stroke_data(const QString& path);

// One character's strokes, from its value in the file; none unless every
// stroke is four numbers within the limits above.
std::optional<kakijun::reference> strokes_from_json(const QJsonValue& strokes);
