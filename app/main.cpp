#include "app/navigation.h"
#include "app/sheets_command.h"
#include "core/file_lock.h"
#include "core/file_records.h"
#include "core/program_folder.h"
#include "core/version.h"
#include "core/time_zone.h"
#include "platform/deferred_icons.h"
#include "platform/fonts.h"
#include "platform/qt_platform.h"
#include "platform/startup_probe.h"
#include "platform/style_cache.h"
#include "platform/word_dictionary.h"
#include "platform/zinnia_handwriting.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

#ifndef FUDEMARU_APP_ID
#define FUDEMARU_APP_ID "fudemaru4"
#endif

namespace {

void print(FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

program_places where(const start_options& options)
{
    const QString chosen = options.folder.isEmpty() ? qEnvironmentVariable(qPrintable(folder_variable)) : options.folder;
    return find_places(QCoreApplication::applicationDirPath(), chosen, qEnvironmentVariable("XDG_DATA_HOME"),
                       QDir::homePath(), QDir::currentPath());
}

// The program folder this run uses, made and filled where it is the data folder
// or a chosen one; empty (after telling the user) when it cannot be used.
QString ready_program_folder(const program_places& places, prompts& ask)
{
    folder_fault fault = folder_fault::none;
    if (places.origin == folder_origin::data_folder) fault = make_folder(places.program);
    if (fault == folder_fault::none && places.origin != folder_origin::beside_program)
        fault = check_folder(places.program);
    if (fault != folder_fault::none) {
        const QString text = folder_fault_text(fault, places.program);
        print(stderr, QStringLiteral("fudemaru4: %1\n").arg(QString(text).replace(u'\r', u' ')));
        ask.message(nullptr, text, QStringLiteral("ふでまる"));
        return {};
    }
    fill_defaults(places.shared, places.program);
    // several programs on one folder: where its file system cannot keep them apart, say so once
    const folder_sharing sharing = probe_sharing(places.program);
    set_locks_trusted(sharing.holds());
    if (!sharing.holds()) {
        const QString text = sharing_fault_text(sharing, places.program);
        print(stderr, QStringLiteral("fudemaru4: %1\n").arg(QString(text).replace(u'\r', u' ')));
        ask.message(nullptr, text, QStringLiteral("ふでまる"));
    }
    return places.program;
}

}

int main(int argc, char** argv)
{
    read_time_zone_once();
    // the printed sheets from the command line, without any window
    if (int status = 0; run_sheets_command(argc, argv, status)) return status;

    // --help and --version answer before any display is needed
    {
        QStringList raw;
        for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
        const start_options early = parse_start_options(raw);
        if (early.what == start_options::action::help) {
            const QCoreApplication core(argc, argv);
            print(stdout, help_text(QStringLiteral(FUDEMARU_VERSION)));
            // the folder this start would use, as a place to look for the records
            const program_places places = where(early);
            print(stdout, QStringLiteral("\n記録のフォルダ / program folder: %1\n").arg(places.program));
            return 0;
        }
        if (early.what == start_options::action::version) {
            print(stdout, version_text(QStringLiteral(FUDEMARU_VERSION)));
            return 0;
        }
    }

    // the font configuration is read while the display is connected
    const fontconfig_warm_up fonts_read_meanwhile;
    QApplication qapp(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(FUDEMARU_APP_ID));
    // what is left once Qt took its own options (-platform, -style ...)
    const start_options options = parse_start_options(qapp.arguments().mid(1));
    if (options.what == start_options::action::error) {
        print(stderr, QStringLiteral("fudemaru4: %1\n%2\n")
                          .arg(options.error, QStringLiteral("fudemaru4 --help")));
        return 2;
    }
    install_startup_probe();
    install_deferred_icons();
    install_font_substitutes();
    install_japanese_translation();
    disable_style_pixmap_cache();

    const program_places places = where(options);

    mkanji2 st;
    qt_platform machine;
    machine.snd.module_folder = places.modules;
    if (places.shared != places.program) machine.snd.sound_fallback = places.shared;
    const QString folder = ready_program_folder(places, machine.ask);
    if (folder.isEmpty()) return 1;

    screen_navigator nav;
    program app{st, folder, machine.view(), nav};
    nav.app = &app;
    app.modules = places.modules;
    system_word_dictionary words;  // opened when the editor first needs it
    app.words = &words;
    // only paths here: the model and strokes load when the writing drill opens
    zinnia_handwriting reader({}, {}, places.modules);
    app.reader = &reader;
    app.kept = std::make_shared<file_records>(folder);

    app.rec().settings().read(st);
    app.rec().settings().read_switch(st);
    nav.open_cover();
    return qapp.exec();
}
