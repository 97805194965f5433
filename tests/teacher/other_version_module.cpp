// A teacher's module as another version of the program would build it: the
// program must refuse it without running any of its code.
#include "teacher/tools_api.h"

#include <QObject>
#include <QtGlobal>

class other_version_module : public QObject, public teacher_tools {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FUDEMARU_TEACHER_IID_BASE "0.9")
    Q_INTERFACES(teacher_tools)

public:
    other_version_module() { qFatal("a module of another version was run"); }
    void print_sheets(program&, QWidget*, const QString&) override {}
    void save_sheets(program&, QWidget*, const QString&) override {}
    void print_review(program&, QWidget*) override {}
    void show_class(program&, QWidget*) override {}
    void show_graph(program&, QWidget*, const QString&, const std::vector<score_row>&) override {}
    void export_record(program&, QWidget*, const QString&, const std::vector<score_row>&) override {}
};

#include "other_version_module.moc"
