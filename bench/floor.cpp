// The floor no Qt 6 Widgets program can beat: one window, one label of Japanese text.
#include "platform/startup_probe.h"

#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    install_startup_probe();
    QWidget w;
    w.setWindowTitle(QStringLiteral("floor"));
    auto* label = new QLabel(QStringLiteral("もんだいをえらんでね"), &w);
    label->setFont(QFont(QStringLiteral("IPAGothic"), 20));
    (new QVBoxLayout(&w))->addWidget(label);
    // --full: the window as large as the display, as the program's screens are
    if (argc > 1 && (qstrcmp(argv[1], "--full") == 0 || qstrcmp(argv[1], "--fill-display") == 0))
        w.setGeometry(QGuiApplication::primaryScreen()->geometry());
    else
        w.resize(800, 600);
    w.show();
    return app.exec();
}
