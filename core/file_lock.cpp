#include "file_lock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

file_lock::file_lock(const QString& path) : lock(path + QStringLiteral(".lock"))
{
    lock.setStaleLockTime(lock_stale);
}

file_lock::~file_lock() { release(); }

file_lock::state file_lock::acquire(std::chrono::milliseconds limit)
{
    if (holding) return state::held;
    const QDeadlineTimer deadline(limit);
    // one step is well under a frame: events are handled between the tries
    constexpr std::chrono::milliseconds step{10};
    for (;;) {
        if (lock.tryLock(std::chrono::milliseconds(0))) {
            holding = true;
            return state::held;
        }
        if (lock.error() != QLockFile::LockFailedError) return state::unavailable;
        if (deadline.hasExpired()) return state::busy;
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, int(step.count()));
        QThread::msleep(2);
    }
}

void file_lock::release()
{
    if (!holding) return;
    lock.unlock();
    holding = false;
}
