// Fields of every type read in an order the input chooses, until the reader
// fails; then items made from the input are written and must read back.
#include "core/cp932.h"
#include "core/record_file.h"

#include <cstdint>

namespace {

QString stored(const QString& t) { return cp932::decode(cp932::encode(t)); }

// What the writer makes of items must read back into the same items: record
// lines always (texts without a double quote), plain lines where a plain line
// can hold the item (no comma or line end, no leading blank or quote).
void round_trip(const uint8_t* data, size_t size)
{
    std::vector<record_item> items;
    size_t i = 0;
    while (i < size && items.size() < 16) {
        const uint8_t kind = data[i++] % 3;
        if (kind == 0) {
            const size_t n = i < size ? data[i++] % 24 : 0;
            const size_t take = std::min(n, size - i);
            QString t = QString::fromUtf8(reinterpret_cast<const char*>(data + i), qsizetype(take));
            i += take;
            items.emplace_back(stored(t.remove(u'"')));
        } else if (kind == 1) {
            int16_t v = 0;
            if (i + 1 < size) v = int16_t(uint16_t(data[i] | (data[i + 1] << 8)));
            i += 2;
            items.emplace_back(v);
        } else {
            items.emplace_back(i < size && (data[i++] & 1));
        }
    }
    if (items.empty()) return;

    record_writer w;
    w.record(items);
    for (const record_item& item : items) {
        if (const auto* t = std::get_if<QString>(&item)) {
            if (t->contains(u',') || t->contains(u'\r') || t->contains(u'\n') || t->startsWith(u' ')
                || t->startsWith(u'\t') || t->startsWith(u'"'))
                continue;
        }
        if (std::holds_alternative<bool>(item)) continue;  // a plain truth is no line of ours
        w.print(item);
    }
    record_reader back;
    back.open_bytes(w.bytes());
    auto check = [&back](const record_item& item) {
        if (const auto* t = std::get_if<QString>(&item)) {
            QString got;
            if (back.read(got) != file_error::none || got != *t) __builtin_trap();
        } else if (const auto* v = std::get_if<int16_t>(&item)) {
            int16_t got = 0;
            if (back.read(got) != file_error::none || got != *v) __builtin_trap();
        } else {
            bool got = false;
            if (back.read(got) != file_error::none || got != std::get<bool>(item)) __builtin_trap();
        }
    };
    for (const record_item& item : items) check(item);
    for (const record_item& item : items) {
        if (const auto* t = std::get_if<QString>(&item)) {
            if (t->contains(u',') || t->contains(u'\r') || t->contains(u'\n') || t->startsWith(u' ')
                || t->startsWith(u'\t') || t->startsWith(u'"'))
                continue;
        }
        if (std::holds_alternative<bool>(item)) continue;
        check(item);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t plan = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    record_reader in;
    in.open_bytes(bytes);
    for (int step = 0; step < 4096; ++step) {
        file_error e = file_error::none;
        switch ((plan >> ((step % 4) * 2)) & 3) {
        case 0: case 3: { QString s; e = in.read(s); break; }
        case 1: { int16_t v = 0; e = in.read(v); break; }
        case 2: { bool b = false; e = in.read(b); break; }
        }
        if (e != file_error::none) break;
    }
    round_trip(data + 1, size - 1);
    return 0;
}
