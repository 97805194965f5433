#include "cp932.h"

#include <iconv.h>
#include <algorithm>
#include <array>
#include <cerrno>

namespace {

struct iconv_handle {
    iconv_t cd;
    iconv_handle(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    iconv_handle(const iconv_handle&) = delete;
    iconv_handle& operator=(const iconv_handle&) = delete;
    ~iconv_handle() { if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd); }
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

int utf8_sequence_length(unsigned char c)
{
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

enum class direction { to_cp932, from_cp932 };

// Runs iconv over the input; on an invalid sequence writes `substitute` and skips `skip(in)` bytes.
template <typename Skip>
QByteArray convert(direction way, const QByteArray& input, const QByteArray& substitute,
                   Skip skip, bool* clean)
{
    if (clean) *clean = true;
    // opening a converter costs more than converting a whole record file: one
    // per direction and thread, its shift state reset before each use
    thread_local iconv_handle to_cp932("CP932", "UTF-8");
    thread_local iconv_handle from_cp932("UTF-8", "CP932");
    iconv_handle& h = way == direction::to_cp932 ? to_cp932 : from_cp932;
    if (h.valid()) iconv(h.cd, nullptr, nullptr, nullptr, nullptr);
    if (!h.valid()) {
        if (clean) *clean = false;
        return {};
    }
    QByteArray out;
    out.reserve(input.size() * 2 + 8);
    char* in = const_cast<char*>(input.constData());
    size_t in_left = static_cast<size_t>(input.size());
    char buffer[4096];
    while (in_left > 0) {
        char* o = buffer;
        size_t o_left = sizeof buffer;
        size_t r = iconv(h.cd, &in, &in_left, &o, &o_left);
        out.append(buffer, static_cast<int>(o - buffer));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (a sequence cut off at the end)
            if (clean) *clean = false;
            out.append(substitute);
            size_t n = std::min<size_t>(in_left, static_cast<size_t>(skip(static_cast<unsigned char>(*in))));
            in += n;
            in_left -= n;
            iconv(h.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

}

namespace cp932 {

QByteArray encode(const QString& text, bool* lossless)
{
    // the code page's first half is ASCII, byte for byte: no converter needed
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        if (lossless) *lossless = true;
        return text.toLatin1();
    }
    static const QByteArray question("\x81\x48", 2);
    // A record file repeats its texts (the same date, content and points in
    // row after row): the last few are kept, so each is converted once per file.
    struct recent {
        QString text;
        QByteArray bytes;
        bool clean = true;
    };
    thread_local std::array<recent, 16> kept;
    thread_local size_t next = 0;
    for (const recent& r : kept)
        if (!r.bytes.isNull() && r.text == text) {
            if (lossless) *lossless = r.clean;
            return r.bytes;
        }
    bool clean = true;
    QByteArray out = convert(direction::to_cp932, text.toUtf8(), question, utf8_sequence_length, &clean);
    if (lossless) *lossless = clean;
    // long texts are seldom repeated and would only hold memory
    if (text.size() <= 64 && !out.isNull()) {
        kept[next] = {text, out, clean};
        next = (next + 1) % kept.size();
    }
    return out;
}

QString decode(const QByteArray& bytes, bool* ok)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        if (ok) *ok = true;
        return QString::fromLatin1(bytes);
    }
    static const QByteArray replacement("\xEF\xBF\xBD", 3);
    auto skip = [](unsigned char) { return 1; };
    return QString::fromUtf8(convert(direction::from_cp932, bytes, replacement, skip, ok));
}

bool representable(const QString& text)
{
    bool lossless = true;
    encode(text, &lossless);
    return lossless;
}

}
