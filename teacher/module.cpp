// The teacher's tools in a module of their own: Qt Print Support and the
// windows are loaded when a teacher first opens one.
#include "teacher_tools.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT teacher_tools* fudemaru_make_teacher_tools()
{
    return new qt_teacher_tools;
}
