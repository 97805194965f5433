// yomisettei.dat of any content: start-up always ends with a usable folder and font.
#include "core/settings.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    mkanji2 st;
    record_reader in;
    in.open_bytes(bytes);
    read_settings(st, in);
    if (st.hozon_basyo.isEmpty() || st.font_name.isEmpty()) __builtin_trap();
    return 0;
}
