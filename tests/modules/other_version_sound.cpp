// A sound module as another version of the program would build it: the
// program must refuse it without running any of its code.
#include "platform/sound_plugin.h"

#include <QtGlobal>

class other_version_sound : public QObject, public sound_module {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FUDEMARU_SOUND_IID_BASE "0.9")
    Q_INTERFACES(sound_module)

public:
    other_version_sound() { qFatal("a sound module of another version was run"); }
    sound* make_sound() override { return nullptr; }
};

#include "other_version_sound.moc"
