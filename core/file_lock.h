#pragma once
// Several programs may share one program folder (a classroom on a file server):
// a change of a file of ours holds a lock beside it (the file's name + ".lock")
// from reading the file again to replacing it, so no change is lost.
//
// The lock is a small file made with an exclusive create. Network file systems
// answer a lost race with other errors than "exists" (EPERM on sshfs), refuse
// to delete a file that is still open (EBUSY on SMB), and the PCs' clocks
// disagree: so any error but a read-only or full folder is tried again, the
// lock file is never held open, and a lock is taken for a dead program's only
// when its content has not changed for lock_stale by this program's own clock
// (the holder rewrites it every lock_refresh while it holds it). Through
// smbnetfs a folder beside it ("<file>.lock.d", the same content in "owner")
// is made first, by mkdir: that client lets two PCs both create one file name
// exclusively, but keeps a folder's creation exclusive.
#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// How long a change waits for another program's lock before it leaves its
// change for later (a finished drill is kept in a pending file meanwhile).
inline constexpr std::chrono::milliseconds lock_wait{30000};
// A lock whose content stays the same this long, seen by this program, is a
// leftover of a program that died (on the same machine a dead holder is seen
// sooner, after a second, by its process id).
inline constexpr std::chrono::milliseconds lock_stale{3000};
// The holder rewrites its lock this often.
inline constexpr std::chrono::milliseconds lock_refresh{1000};

class file_lock {
public:
    // unusable: in place of the lock is something that is not a lock file of
    // ours (a folder, a link, a device): nobody can take it, so nobody waits on it.
    enum class state { held, busy, unavailable, unusable };

    explicit file_lock(const QString& path);
    ~file_lock();
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;

    // Tries for at most `limit`. While it waits, the program's pending events
    // (painting, timers, not the pupil's input) are handled every few
    // milliseconds, so no window freezes, and the wait notice is told.
    // unavailable: the folder takes no new file at all (read-only, full, no
    // permission), so no other program can replace a file there either; the
    // change may go on without the lock and meet the folder as it is (on a full
    // disk, deleting still works). Every other failure is busy or unusable.
    state acquire(std::chrono::milliseconds limit = lock_wait);
    // The same, given up (busy) as soon as `needless` answers true: it is asked
    // every quarter of a second while the lock is waited for (another program
    // has done the change meanwhile).
    state acquire(std::chrono::milliseconds limit, const std::function<bool()>& needless);
    void release();
    bool held() const { return holding; }

    // Told true when a change has waited long enough to be noticed (the screens
    // show that the program is saving), false when the wait is over.
    static void set_wait_notice(std::function<void(bool)> notice);

    // The lock file's content: what another program compares to see it alive.
    static QByteArray content(const QByteArray& host, long long pid, const QByteArray& token, unsigned counter);

private:
    struct refresher;
    QString lock_path;
    QByteArray token;
    bool holding = false;
    std::unique_ptr<refresher> fresh;
};

// Whether an exclusive create holds in the program folder, as the folder check
// found it. Where it does not, two programs may each believe they hold a lock:
// pending changes then stay until a later change sees them in the record.
void set_locks_trusted(bool trusted);
bool locks_trusted();

// How one exclusive create of a lock file went, by errno: the folder refuses
// every new file (unavailable), the name is taken (taken), or anything else,
// which is tried again (retry).
enum class create_answer { made, taken, unavailable, retry };
create_answer classify_create_error(int error_number);
