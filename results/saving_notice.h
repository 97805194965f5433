#pragma once
// While a change waits for another program's lock on a shared folder, the
// pupil sees that the program is saving: a busy cursor and a small line
// "ほぞんしています…" at the foot of the window.
#include <QPointer>

class QLabel;
class QWidget;

class saving_notice {
public:
    // where: the window the line is shown on (the active window when null or hidden)
    explicit saving_notice(QWidget* where);
    ~saving_notice();
    saving_notice(const saving_notice&) = delete;
    saving_notice& operator=(const saving_notice&) = delete;

private:
    void waiting(bool on);
    QPointer<QWidget> window;
    QPointer<QLabel> line;
    bool cursor = false;
};
