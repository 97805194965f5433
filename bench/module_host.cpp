// The teacher's module's first load as the program does it, in a process of its
// own: the benchmark itself links the module to time its windows, so the first
// load can only be seen here. Prints the milliseconds; exit 1 when it fails.
#include "teacher/tools_api.h"

#include <QElapsedTimer>
#include <QPluginLoader>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    QElapsedTimer clock;
    clock.start();
    QPluginLoader module(QString::fromLocal8Bit(argv[1]));
    QObject* made = module.instance();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!made || !qobject_cast<teacher_tools*>(made)) {
        std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
        return 1;
    }
    std::printf("%.3f\n", ms);
    return 0;
}
