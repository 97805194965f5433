// The files beside a shared record (a pending finished drill, a pending
// learner, the merge note) of any content: each reader takes only the bytes
// its writer makes of what it read, and no other; a merge
// over any note and pending rows adds each pending row at most once.
#include "core/pending_rows.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<pending_row> p = read_pending_row(bytes)) {
        if (pending_row_bytes(*p) != bytes) __builtin_trap();
    }
    if (const std::optional<pending_learner> p = read_pending_learner(bytes)) {
        if (p->name.isEmpty()) __builtin_trap();
        if (pending_learner_bytes(*p) != bytes) __builtin_trap();
    }
    const std::optional<merge_note> note = read_merge_note(bytes);
    if (note) {
        if (note->size() > size_t(max_result_rows)) __builtin_trap();
        if (merge_note_bytes(*note) != bytes) __builtin_trap();
        // a record of the note's rows and pending rows named in it: each is in it once at most
        std::vector<score_row> record;
        std::vector<pending_row> pending;
        for (size_t i = 0; i < note->size(); ++i) {
            score_row r{QString(), QString::number(i), QString(), QString(), QString()};
            record.push_back(r);
            if (!note->at(i).id.isEmpty()) pending.push_back({note->at(i).id, r});
        }
        const pending_split s = split_pending(record, note, pending);
        if (s.in_record.size() + s.to_add.size() != pending.size()) __builtin_trap();
        if (s.note.size() != record.size()) __builtin_trap();
    }
    return 0;
}
