#pragma once
// Texts cut in characters as the drills count them: code points, so that a
// kanji outside the basic plane is one character.
#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>

// `count` characters of `cps` from `from` on (a start before 0 counts from 0).
// Put together one by one: QString::fromUcs4 would drop a U+FEFF as a
// byte-order mark.
inline QString characters_from(const QList<uint>& cps, qint64 from, qint64 count)
{
    QString out;
    const qint64 end = std::min<qint64>(cps.size(), count > 0 ? std::max<qint64>(from, 0) + count : 0);
    for (qint64 k = std::max<qint64>(from, 0); k < end; ++k) {
        const char32_t c = cps[qsizetype(k)];
        if (QChar::requiresSurrogates(c)) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}
