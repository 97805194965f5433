// A module's first load as the program does it, in a process of its own: the
// benchmark itself links the teacher's module to time its windows, so the first
// load can only be seen here. Usage: bench_module_host MODULE [teacher|sound|reader]
// (teacher when not named). Prints the milliseconds; exit 1 when it fails.
#include "platform/reader_plugin.h"
#include "platform/sound_plugin.h"
#include "teacher/tools_api.h"

#include <QElapsedTimer>
#include <QPluginLoader>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) return 2;
    const char* kind = argc == 3 ? argv[2] : "teacher";
    QElapsedTimer clock;
    clock.start();
    QPluginLoader module(QString::fromLocal8Bit(argv[1]));
    QObject* made = module.instance();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const bool right = std::strcmp(kind, "sound") == 0    ? qobject_cast<sound_module*>(made) != nullptr
                       : std::strcmp(kind, "reader") == 0 ? qobject_cast<reader_module*>(made) != nullptr
                                                          : qobject_cast<teacher_tools*>(made) != nullptr;
    if (!right) {
        std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
        return 1;
    }
    std::printf("%.3f\n", ms);
    return 0;
}
