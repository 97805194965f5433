// The sound effects, in a module of their own: Qt Multimedia and the sound
// server's libraries are loaded with the first sound, not at start-up.
#include "platform/sound_plugin.h"

#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {

struct effects : sound {
    ~effects() override { qDeleteAll(loaded); }

    void play(const QString& path) override
    {
        if (!QFileInfo::exists(path)) return;
        QSoundEffect*& effect = loaded[path];
        if (!effect) {
            effect = new QSoundEffect;
            effect->setSource(QUrl::fromLocalFile(path));
        }
        // play() returns at once; a missing sound server just stays silent
        effect->stop();
        effect->play();
    }

    // one effect per file, loaded on first use and kept
    QHash<QString, QSoundEffect*> loaded;
};

}

class effects_module : public QObject, public sound_module {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FUDEMARU_SOUND_IID)
    Q_INTERFACES(sound_module)

public:
    sound* make_sound() override { return new effects; }
};

#include "effects.moc"
