/*
 * An application-wide event filter waits for the first paint of a top-level widget, then queues a
 * zero-delay callback that reads the clock and /proc/self/smaps_rollup, prints one line and ends
 * the process. The QApplication must exist before install_startup_probe() is called, as it both
 * carries and owns the filter.
 */
#include "startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <initializer_list>
#include <ctime>

namespace {

// Fields of the process's memory summary, in KiB, added up.
long long rollup_kib(const QByteArray& text, std::initializer_list<const char*> fields)
{
    // From "Pss:   1234 kB" the label and padding are dropped and 1234 is added; a field that is
    // absent, or empty text, adds 0.
    long long sum = 0;
    for (const QByteArray& line : text.split('\n'))
        for (const char* field : fields)
            if (line.startsWith(field)) sum += line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return sum;
}

class probe : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!fired && e->type() == QEvent::Paint && o->isWidgetType()
            && static_cast<QWidget*>(o)->isWindow()) {
            fired = true;
            // after this paint pass has been flushed to the display
            QTimer::singleShot(0, [] {
                timespec ts{};
                clock_gettime(CLOCK_MONOTONIC, &ts);
                QFile f(QStringLiteral("/proc/self/smaps_rollup"));
                const QByteArray sizes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                // uss: the pages no other process shares
                std::printf("painted_ns=%lld pss_kib=%lld rss_kib=%lld uss_kib=%lld\n",
                            static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec,
                            rollup_kib(sizes, {"Pss:"}), rollup_kib(sizes, {"Rss:"}),
                            rollup_kib(sizes, {"Private_Clean:", "Private_Dirty:"}));
                std::fflush(stdout);
                // _Exit runs no destructors or exit handlers and need not flush stdio, hence the
                // flush before it.
                std::_Exit(0);
            });
        }
        return false;
    }
    bool fired = false;
};

}

void install_startup_probe()
{
    if (qEnvironmentVariableIsEmpty("FUDEMARU_STARTUP_PROBE")) return;
    qApp->installEventFilter(new probe(qApp));
}
