#pragma once
// Helps for a teacher typing a problem: the readings of the answer, where one
// of them stands in the sentence, and which kanji the pupils have not met yet.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One kanji's entry in the kanji dictionary.
struct kanji_info {
    QStringList on;           // in hiragana
    QList<QStringList> kun;   // {stem, okurigana}, okurigana empty when none
    int grade = 0;            // school grade 1-6 (8, 9: later), 0 when none is given
};

// The dictionary's kanji have at most 6 on and 18 kun readings; a damaged line
// with thousands would make the readings of a two-kanji word (every pair of
// them) take seconds and gigabytes, so each kind stops at this many.
constexpr int most_readings = 32;

// One line of the dictionary (already decoded): the kanji and its entry, or
// nothing for a comment or a line that holds no kanji.
std::optional<std::pair<QChar, kanji_info>> parse_kanji_line(const QString& line);

using kanji_lookup = std::function<std::optional<kanji_info>(QChar)>;

struct reading_candidate {
    QString kana;       // hiragana, as the sentence would hold it
    QString okurigana;  // the kana that follow it in a verb or adjective
    bool whole_word = false;
};

// The readings the answer may have: the whole word's reading first (when
// given), then each kanji's readings, joined for a word of two kanji with the
// sound changes of a compound (はな + たば, けつ + か → けっか).
QList<reading_candidate> answer_readings(const QString& answer, const QString& word_reading,
                                         const kanji_lookup& lookup);

struct target_span {
    int iti = 0;     // 1-based
    int mojisu = 0;
    bool operator==(const target_span& o) const { return iti == o.iti && mojisu == o.mojisu; }
};

// Where the answer's reading stands in the sentence, by preference: a reading
// followed by its own okurigana, the whole word's reading, the longest reading.
std::optional<target_span> suggest_target(const QString& sentence, const QList<reading_candidate>& readings);
// The first place of one given reading in the sentence.
std::optional<target_span> find_reading(const QString& sentence, const QString& kana);

// Kanji of the answer not taught by the fourth grade (or not in the dictionary).
QString not_yet_taught(const QString& answer, const kanji_lookup& lookup, int grade = 4);

// Katakana to hiragana, everything else as it is.
QString to_hiragana(const QString& text);
// Hiragana to katakana, everything else as it is.
QString to_katakana(const QString& text);
