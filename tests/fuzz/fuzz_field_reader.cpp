// Fields of every type read in an order the input chooses, until the reader fails.
#include "core/cp932.h"
#include "core/record_file.h"

#include <cstdint>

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
    // what the writer makes of any text must read back as one text
    const QString text = cp932::decode(bytes).left(64).remove(u'"');
    record_writer w;
    w.record({text});
    record_reader back;
    back.open_bytes(w.bytes());
    QString got;
    if (back.read(got) != file_error::none) __builtin_trap();
    return 0;
}
