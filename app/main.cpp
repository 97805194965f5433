#include "app/navigation.h"
#include "core/settings.h"
#include "platform/fonts.h"
#include "platform/qt_platform.h"
#include "platform/startup_probe.h"
#include "platform/style_cache.h"
#include "platform/word_dictionary.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    install_startup_probe();
    install_font_substitutes();
    install_japanese_translation();
    disable_style_pixmap_cache();

    mkanji2 st;
    qt_platform machine;
    screen_navigator nav;
    program app{st, QCoreApplication::applicationDirPath(), machine.view(), nav};
    nav.app = &app;
    system_word_dictionary words;  // opened when the editor first needs it
    app.words = &words;

    read_settings_file(st, app.program_folder);
    settei_yomi(st);
    nav.open_cover();
    return qapp.exec();
}
