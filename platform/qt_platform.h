#pragma once
// The real machine: Qt's message boxes, dialogs, sound effects and screen.
#include "platform.h"

#include <QHash>
#include <memory>
#include <random>


struct qt_prompts : prompts {
    answer message(QWidget* parent, const QString& text, const QString& title, buttons kind) override;
};

struct qt_dialogs : dialogs {
    font_choice choose_font(QWidget* parent, const font_choice& preset) override;
    std::optional<QColor> choose_color(QWidget* parent, const QColor& initial) override;
    QString open_file(QWidget* parent, const QString& start_folder, const QString& filter) override;
    QString save_file(QWidget* parent, const QString& start_folder, const QString& filter,
                      const QString& default_ext) override;
};

// Plays through the sound module (libfudemaru_sound.so beside the executable),
// loaded at the first sound: Qt Multimedia and the sound server's libraries
// would otherwise be loaded, relocated and kept before the first screen shows.
struct qt_sound : sound {
    qt_sound();
    ~qt_sound() override;
    void play(const QString& path) override;

    // where the module is looked for; empty: the executable's folder
    QString module_folder;
    // where a sound missing from the folder it was asked from is taken
    // (an installed program's share folder); empty: nowhere else
    QString sound_fallback;
    // when the module found is of another version, its message (the drill stays silent)
    QString refusal;

private:
    std::unique_ptr<sound> effects;
    bool tried = false;  // a module that failed to load stays silent, once reported
};

struct qt_display : display {
    QRect geometry() const override;
    QMargins frame(QWidget* window) const override;
};

struct clock_chance : chance {
    clock_chance();
    float next() override;

private:
    std::mt19937 engine;
};

struct qt_calendar : calendar {
    QDate today() const override;
};

struct qt_platform {
    qt_prompts ask;
    qt_dialogs dlg;
    qt_sound snd;
    qt_display screen;
    clock_chance rnd;
    qt_calendar clock;
    platform view() { return {ask, dlg, snd, screen, rnd, clock}; }
};
