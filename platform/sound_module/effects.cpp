// The sound effects, in a module of their own: Qt Multimedia and the sound
// server's libraries are loaded with the first sound, not at start-up.
#include "platform/platform.h"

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

extern "C" Q_DECL_EXPORT sound* fudemaru_make_sound()
{
    return new effects;
}
