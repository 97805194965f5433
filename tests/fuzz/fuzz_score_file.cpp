// A score file of any content: the rows it gives fit the table, and a file read
// whole saves to lines that read back to the same rows.
#include "core/cp932.h"
#include "core/score_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool valid = true;
    cp932::decode(bytes, &valid);
    record_reader in;
    in.open_bytes(bytes);
    const score_load got = read_score_records(in, valid ? file_error::none : file_error::bad_encoding);
    if (got.rows.size() > size_t(max_result_rows)) __builtin_trap();
    // anything short of whole is marked, so the first save keeps a copy
    if (!got.damaged && got.error != file_error::none) __builtin_trap();
    if (!valid && !got.damaged) __builtin_trap();
    if (got.damaged) return 0;

    record_reader back;
    back.open_bytes(score_records(got.rows).bytes());
    const score_load again = read_score_records(back);
    if (again.damaged || again.rows.size() != got.rows.size()) __builtin_trap();
    for (size_t k = 0; k < got.rows.size(); ++k)
        for (int c = 0; c < 5; ++c)
            if (again.rows[k][c] != QString(got.rows[k][c]).replace(u'"', u'＂')) __builtin_trap();
    return 0;
}
