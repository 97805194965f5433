// Lines of the kanji dictionary (EUC-JP, as the file is read) of any content,
// then the editor's helps over what they gave: every place suggested lies in
// the sentence and holds the reading it was found for.
#include "core/reading_help.h"

#include <QHash>
#include <QStringDecoder>
#include <cstdint>

namespace {

// the place lies in the sentence and holds kana
bool holds(const QString& sentence, const target_span& t, const QString& kana)
{
    if (t.iti < 1 || t.mojisu < 1 || t.iti - 1 + t.mojisu > sentence.size()) __builtin_trap();
    return to_hiragana(sentence.mid(t.iti - 1, t.mojisu)) == to_hiragana(kana);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringDecoder euc("EUC-JP");
    const QString text = euc(bytes);
    QHash<QChar, kanji_info> table;
    QString kanji;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const auto entry = parse_kanji_line(line.toString());
        if (!entry) continue;
        if (entry->second.grade < 0) __builtin_trap();
        for (const QString& on : entry->second.on)
            if (on.isEmpty()) __builtin_trap();
        for (const QStringList& kun : entry->second.kun)
            if (kun.size() != 2) __builtin_trap();
        table.insert(entry->first, entry->second);
        kanji += entry->first;
    }
    const kanji_lookup lookup = [&](QChar c) -> std::optional<kanji_info> {
        const auto it = table.constFind(c);
        return it == table.constEnd() ? std::nullopt : std::optional<kanji_info>(*it);
    };
    // the sentence: the input's text itself, with the readings somewhere in it
    for (int k = 0; k + 1 <= kanji.size() && k < 6; ++k) {
        for (int len : {1, 2}) {
            const QString answer = kanji.mid(k, len);
            const QList<reading_candidate> readings = answer_readings(answer, QStringLiteral("カンジ"), lookup);
            // a sentence as a teacher types it: short, with some of the readings
            constexpr qsizetype put = 12;
            QString sentence = text.left(40);
            for (const reading_candidate& r : readings) {
                if (r.kana.isEmpty()) __builtin_trap();
                if (&r - readings.constData() < put) sentence += r.kana + r.okurigana;
            }
            if (const auto t = suggest_target(sentence, readings)) {
                bool one_of = false;
                for (const reading_candidate& r : readings) one_of = one_of || holds(sentence, *t, r.kana);
                if (!one_of) __builtin_trap();
            }
            for (qsizetype k = 0; k < readings.size() && k < put; ++k) {
                const auto t = find_reading(sentence, readings[k].kana);
                // each reading put into the sentence is found there
                if (!t || !holds(sentence, *t, readings[k].kana)) __builtin_trap();
            }
            for (QChar c : not_yet_taught(answer, lookup))
                if (!answer.contains(c)) __builtin_trap();
        }
    }
    return 0;
}
