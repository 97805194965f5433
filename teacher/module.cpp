// The teacher's tools in a module of their own: Qt Print Support and the
// windows are loaded when a teacher first opens one. The module links none of
// the program's libraries: it uses the program's own copy of them.
#include "teacher_tools.h"

#include <QObject>

class teacher_module : public QObject, public qt_teacher_tools {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FUDEMARU_TEACHER_IID)
    Q_INTERFACES(teacher_tools)
};

#include "module.moc"
