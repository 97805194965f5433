#pragma once
// main() for a test: offscreen, a private HOME and settings folder, the IPA faces.
#include "platform/fonts.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Offscreen unless told otherwise, and HOME, settings and runtime folders inside
// `home`, before the first QApplication caches any of them.
inline void use_test_environment(const QTemporaryDir& home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
}

#define FUDEMARU_TEST_MAIN(TestClass)                                                   \
    int main(int argc, char** argv)                                                     \
    {                                                                                   \
        QTemporaryDir home;                                                             \
        use_test_environment(home);                                                     \
        QApplication app(argc, argv);                                                   \
        install_font_substitutes();                                                     \
        install_japanese_translation();                                                 \
        TestClass tc;                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                      \
        return QTest::qExec(&tc, argc, argv);                                           \
    }
