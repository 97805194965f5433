#include "tools_api.h"

#include "screens/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>

QString tools_other_version_text(const QString& module_path, const QString& module_iid)
{
    const QString version = module_iid.startsWith(QLatin1String(FUDEMARU_TEACHER_IID_BASE))
                                ? module_iid.mid(int(qstrlen(FUDEMARU_TEACHER_IID_BASE)))
                                : QStringLiteral("?");
    return QStringLiteral("先生の道具（%1）は ほかの版（%2）のものです。\rこのプログラム（%3）と おなじ版を入れてください。")
        .arg(module_path, version, QStringLiteral(FUDEMARU_VERSION));
}

teacher_tools* reach_teacher_tools(program& app, QWidget* parent)
{
    if (app.teacher) return app.teacher;
    const QString folder = app.modules.isEmpty() ? QCoreApplication::applicationDirPath() : app.modules;
    const QString path = QDir(folder).filePath(QStringLiteral("libfudemaru_teacher.so"));
    QPluginLoader module(path);
    const QString iid = module.metaData().value(QLatin1String("IID")).toString();
    if (!iid.isEmpty() && iid != QLatin1String(FUDEMARU_TEACHER_IID)) {
        // its code is never run: the interface may differ in another version
        app.plat.ask.message(parent, tools_other_version_text(path, iid), QStringLiteral("ふでまる"));
        return nullptr;
    }
    // kept for the rest of the run, as the module is
    if (QObject* made = module.instance()) app.teacher = qobject_cast<teacher_tools*>(made);
    if (!app.teacher) app.plat.ask.message(parent, tools_missing_text, QStringLiteral("ふでまる"));
    return app.teacher;
}
