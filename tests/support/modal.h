#pragma once
// Answering the program's real modal windows from a test.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Polls for the next modal window of type T and hands it to act. A window that
// never comes is recorded in `missed`; a stray modal window is closed so that
// the test cannot hang.
template <typename T>
void when_shown(std::function<void(T*)> act, bool& missed)
{
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, clock, &missed] {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* w = qobject_cast<T*>(modal)) {
            timer->stop();
            timer->deleteLater();
            act(w);
            return;
        }
        if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            missed = true;
            if (modal) modal->close();
        }
    });
    timer->start(20);
}
