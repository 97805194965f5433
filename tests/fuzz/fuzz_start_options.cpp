// The command line and the folder rules of any content (arguments split at
// NUL bytes, then five paths for the folder rules): an error always says
// what was wrong, and the folders decided are clean paths of the inputs.
#include "core/program_folder.h"

#include <QDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList args;
    for (const QByteArray& a : bytes.split('\0')) args << QString::fromUtf8(a);
    const start_options o = parse_start_options(args);
    if ((o.what == start_options::action::error) != !o.error.isEmpty()) __builtin_trap();
    if (o.what == start_options::action::run) {
        // nothing but folders was given, the last one counts
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--folder")) ++i;
            else if (!args[i].startsWith(QLatin1String("--folder="))) __builtin_trap();
        }
        if (!args.isEmpty() && o.folder.isEmpty()) __builtin_trap();
    }
    (void)help_text(QStringLiteral("1.0"));
    for (folder_fault f : {folder_fault::missing, folder_fault::not_a_folder, folder_fault::not_writable,
                           folder_fault::cannot_create})
        if (folder_fault_text(f, o.folder).isEmpty()) __builtin_trap();

    // the folder rules over five of the arguments
    const QString exe = args.value(0), chosen = args.value(1), xdg = args.value(2), home = args.value(3),
                  current = args.value(4);
    const program_places p = find_places(exe, chosen, xdg, home, current);
    if (!chosen.isEmpty()) {
        if (p.origin != folder_origin::chosen) __builtin_trap();
        if (QDir::isAbsolutePath(chosen) && p.program != QDir::cleanPath(chosen)) __builtin_trap();
    } else if (p.origin == folder_origin::chosen) {
        __builtin_trap();
    }
    for (const QString& f : {p.program, p.shared, p.modules})
        if (f != QDir::cleanPath(f)) __builtin_trap();
    if (p.origin == folder_origin::beside_program && (p.program != p.shared || p.shared != p.modules)) __builtin_trap();
    const QString data_folder = user_data_folder(xdg, home);
    if (!data_folder.endsWith(QLatin1String("fudemaru4"))) __builtin_trap();
    if (QDir::isAbsolutePath(xdg) && data_folder != QDir::cleanPath(xdg + QStringLiteral("/fudemaru4"))) __builtin_trap();
    return 0;
}
