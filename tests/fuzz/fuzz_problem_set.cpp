// A problem-set file loaded for a drill and for the editor, then saved and read back.
#include "core/problem_set.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (bool kotae : {false, true}) {
        mkanji2 st;
        record_reader in;
        in.open_bytes(bytes);
        const file_error e = read_problem_set(st, in, kotae);
        if (e == file_error::none && (st.mondai_su > 9)) __builtin_trap();
        if (e == file_error::none && kotae && st.mondai_su >= 0) {
            // a set that loads saves to bytes that load back to the same slots
            record_writer w;
            w.record({st.mondai_su});
            for (int i = 0; i <= st.mondai_su; ++i)
                w.record({st.problems[i].mondai.remove(u'"'), st.problems[i].kotae.remove(u'"'), st.problems[i].iti, st.problems[i].mojisu});
            mkanji2 again;
            record_reader back;
            back.open_bytes(w.bytes());
            if (read_problem_set(again, back, true) != file_error::none) __builtin_trap();
            if (again.mondai_su != st.mondai_su) __builtin_trap();
            for (size_t i = 0; i < st.problems.size(); ++i)
                if (again.problems[i].iti != st.problems[i].iti || again.problems[i].mojisu != st.problems[i].mojisu)
                    __builtin_trap();
        }
    }
    return 0;
}
