#include "startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

// One field of the process's memory summary, in KiB.
long long rollup_kib(const QByteArray& field)
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    return -1;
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
                std::printf("painted_ns=%lld pss_kib=%lld rss_kib=%lld\n",
                            static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec,
                            rollup_kib("Pss:"), rollup_kib("Rss:"));
                std::fflush(stdout);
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
