#include "tools_api.h"

#include "app/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

teacher_tools* reach_teacher_tools(program& app, QWidget* parent)
{
    if (app.teacher) return app.teacher;
    using maker = teacher_tools* (*)();
    const QString folder = app.modules.isEmpty() ? QCoreApplication::applicationDirPath() : app.modules;
    QLibrary module(QDir(folder).filePath(QStringLiteral("libfudemaru_teacher")));
    if (auto make = reinterpret_cast<maker>(module.resolve("fudemaru_make_teacher_tools")))
        // kept for the rest of the run, as the module is
        app.teacher = make();
    if (!app.teacher)
        app.plat.ask.message(parent, QStringLiteral("先生の道具が見つかりません。"), QStringLiteral("ふでまる"));
    return app.teacher;
}
