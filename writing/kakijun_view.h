#pragma once
// かきじゅん: the target kanji's model strokes drawn one by one with their
// numbers, over the pad where the practice text stands. It lies over the pad
// as a window of its own, so the pad's picture, its strokes and the undo image
// stay as they were. It goes when its last stroke has been looked at a while,
// or as soon as the pupil starts a stroke of their own.
#include "core/kakijun.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <vector>

class kakijun_view : public QWidget {
    Q_OBJECT
public:
    explicit kakijun_view(QWidget* pad);

    // The characters of `answer` with their model strokes (none: nothing to show),
    // in the pad's text font, as the practice text is printed.
    void start(const QString& answer, const std::vector<const kakijun::reference*>& models, const QFont& font);
    void stop();
    bool running() const { return timer.isActive(); }
    // strokes fully drawn so far, over all characters
    int shown() const;
    int total() const;

    // pace: a stroke takes `draw_ms` to draw, then `pause_ms` before the next
    int draw_ms = 900;
    int pause_ms = 500;
    // the whole order stays this long after its last stroke, then the pad is bare again
    int hold_ms = 1000;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void tick();
    double elapsed() const;

    QString text;
    std::vector<const kakijun::reference*> refs;
    QFont face;
    QTimer timer;
    QElapsedTimer clock;

public:
    // a test holds the clock at this many milliseconds from the start (< 0: real time)
    double fixed_ms = -1;
};
