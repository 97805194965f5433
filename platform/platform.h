#pragma once
// What the screens need from the machine, behind small interfaces, so that a
// test can answer a dialog from a script and hear which sound would play.
#include <QColor>
#include <QDate>
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

enum class buttons { ok, yes_no };
enum class answer { ok, yes, no };

struct prompts {
    virtual ~prompts() = default;
    // A fixed text and title, no icon; lines of text are joined with "\r".
    virtual answer message(QWidget* parent, const QString& text, const QString& title,
                           buttons kind = buttons::ok) = 0;
};

struct font_choice {
    QString name;
    bool bold = false;
    bool italic = false;
};

struct dialogs {
    virtual ~dialogs() = default;
    // Cancel returns the preset unchanged.
    virtual font_choice choose_font(QWidget* parent, const font_choice& preset) = 0;
    // Cancel returns nothing.
    virtual std::optional<QColor> choose_color(QWidget* parent, const QColor& initial) = 0;
    // Filters are written "説明|*.ka4|説明|*.kam"; cancel returns an empty path.
    virtual QString open_file(QWidget* parent, const QString& start_folder,
                              const QString& filter) = 0;
    // Asks before replacing an existing file; adds default_ext when the name has none.
    virtual QString save_file(QWidget* parent, const QString& start_folder,
                              const QString& filter, const QString& default_ext) = 0;
};

struct sound {
    virtual ~sound() = default;
    // Asynchronous; a file that cannot be played is silently skipped.
    virtual void play(const QString& path) = 0;
};

struct display {
    virtual ~display() = default;
    virtual QRect geometry() const = 0;
    // What the window manager adds around this window (title bar, borders),
    // known before the window is first shown; nothing without a window manager.
    virtual QMargins frame(QWidget* window) const = 0;
};

struct chance {
    virtual ~chance() = default;
    // A uniform number in [0, 1).
    virtual float next() = 0;
};

struct calendar {
    virtual ~calendar() = default;
    virtual QDate today() const = 0;
};

struct platform {
    prompts& ask;
    dialogs& dlg;
    sound& snd;
    display& screen;
    chance& rnd;
    calendar& clock;
};

// "a|*.x|b|*.y" to Qt's "a (*.x);;b (*.y)".
QString qt_filter(const QString& pipe_filter);
