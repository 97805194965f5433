#include "tools_api.h"

#include "platform/modules.h"
#include "screens/program.h"

namespace {

const module_kind teacher_module_kind{"libfudemaru_teacher.so", FUDEMARU_TEACHER_IID_BASE, FUDEMARU_TEACHER_IID,
                                      QStringLiteral("先生の道具")};

}  // namespace

QString tools_other_version_text(const QString& module_path, const QString& module_iid)
{
    return module_other_version_text(teacher_module_kind.name, teacher_module_kind.iid_base, module_path, module_iid);
}

teacher_tools* reach_teacher_tools(program& app, QWidget* parent)
{
    if (app.teacher) return app.teacher;
    const opened_module module = open_module(teacher_module_kind, module_path(teacher_module_kind, app.modules));
    if (!module.other_version.isEmpty()) {
        // its code is never run: the interface may differ in another version
        app.plat.ask.message(parent, module.other_version, QStringLiteral("ふでまる"));
        return nullptr;
    }
    // kept for the rest of the run, as the module is
    app.teacher = qobject_cast<teacher_tools*>(module.instance);
    if (!app.teacher) app.plat.ask.message(parent, tools_missing_text, QStringLiteral("ふでまる"));
    return app.teacher;
}
