#pragma once
// Where each stroke of a kanji begins, in stroke order, read from the stroke
// data of Debian's python3-kanjidraw where it is installed: for the stroke-order
// numbers of the tracing sheet. Without the data there are simply no numbers.
#include "stroke_data.h"

#include <QPointF>
#include <QString>
#include <unordered_map>
#include <vector>

class stroke_starts {
public:
    explicit stroke_starts(QString path = default_stroke_data_path()) : file(std::move(path)) {}
    // The starts as fractions (0 to 1) of the kanji's square, left to right and
    // top to bottom; empty for a character the data does not hold.
    const std::vector<QPointF>& of(char32_t kanji);
    bool available();

private:
    void load();
    QString file;
    bool loaded = false;
    stroke_data data;
    std::unordered_map<char32_t, std::vector<QPointF>> asked;
};
