// A reader module as another version of the program would build it: the
// program must refuse it without running any of its code.
#include "platform/reader_plugin.h"

#include <QtGlobal>

class other_version_reader : public QObject, public reader_module {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FUDEMARU_READER_IID_BASE "0.9")
    Q_INTERFACES(reader_module)

public:
    other_version_reader() { qFatal("a reader module of another version was run"); }
    handwriting_engine* make_reader(const char*) override { return nullptr; }
};

#include "other_version_reader.moc"
