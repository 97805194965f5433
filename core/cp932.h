#pragma once
// Code page 932 through glibc iconv "CP932" (the Microsoft table; "SJIS" there is strict JIS).
#include <QByteArray>
#include <QString>

namespace cp932 {

// Characters the code page cannot hold become "？" (0x81 0x48), so a stray emoji
// shows as a visible mark instead of breaking the file.
QByteArray encode(const QString& text, bool* lossless = nullptr);

// Undecodable bytes become U+FFFD; *ok tells whether every byte was valid.
QString decode(const QByteArray& bytes, bool* ok = nullptr);

// True when every character of text survives a round trip through the code page.
bool representable(const QString& text);

}
