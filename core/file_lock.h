#pragma once
// Several programs may share one program folder (a classroom on a file server):
// a change of a file of ours holds a lock beside it (the file's name + ".lock")
// from reading the file again to replacing it, so no change is lost.
#include <QLockFile>
#include <QString>

#include <chrono>
#include <memory>

// How long a change waits for another program's lock before it gives up.
inline constexpr std::chrono::milliseconds lock_wait{5000};
// A lock older than this is taken for the leftover of a program that died
// (on the same machine a dead holder is seen at once, by its process id).
inline constexpr std::chrono::milliseconds lock_stale{3000};

class file_lock {
public:
    enum class state { held, busy, unavailable };

    explicit file_lock(const QString& path);
    ~file_lock();
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;

    // Tries for at most `limit`. While it waits, the program's pending events
    // (painting, timers, not the pupil's input) are handled every few
    // milliseconds, so no window freezes. unavailable: the folder takes no new
    // file at all (read-only, full), so no other program can replace a file
    // there either; the change goes on without the lock and meets the folder as
    // it is (on a full disk, deleting still works).
    state acquire(std::chrono::milliseconds limit = lock_wait);
    void release();

private:
    QLockFile lock;
    bool holding = false;
};
