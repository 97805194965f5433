#pragma once
// What the sound module gives the program (libfudemaru_sound.so, platform/modules.h).
#include "core/version.h"
#include "platform.h"

#include <QObject>

// The sound module's one object: it makes the player of the effects.
struct sound_module {
    virtual ~sound_module() = default;
    virtual sound* make_sound() = 0;
};
#define FUDEMARU_SOUND_IID_BASE "jp.morinoapri.fudemaru4.sound/"
#define FUDEMARU_SOUND_IID FUDEMARU_SOUND_IID_BASE FUDEMARU_VERSION
Q_DECLARE_INTERFACE(sound_module, FUDEMARU_SOUND_IID)
