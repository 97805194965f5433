/*
 * Locates the program's plugin modules and loads them. A caller passes a module kind to
 * module_path, then the kind and the path to open_module, which compares interface ids before it
 * loads anything.
 */
#include "modules.h"

#include "reader_plugin.h"
#include "sound_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>

const module_kind sound_module_kind{"libfudemaru_sound.so", FUDEMARU_SOUND_IID_BASE, FUDEMARU_SOUND_IID,
                                    QStringLiteral("音の部品")};
const module_kind reader_module_kind{"libfudemaru_reader.so", FUDEMARU_READER_IID_BASE, FUDEMARU_READER_IID,
                                     QStringLiteral("手書きを読む部品")};

QString module_path(const module_kind& kind, const QString& folder)
{
    // The executable's folder is known only once the application object exists.
    return QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
        .filePath(QString::fromLatin1(kind.file));
}

QString module_other_version_text(const QString& name, const char* iid_base, const QString& module_path,
                                  const QString& module_iid)
{
    // With a base of "a.b/" the id "a.b/1.2" shows as "1.2"; an id that starts otherwise shows as
    // "?".
    const QString version = module_iid.startsWith(QLatin1String(iid_base))
                                ? module_iid.mid(int(qstrlen(iid_base)))
                                : QStringLiteral("?");
    // One arg call fills all four places, so a "%3" inside the path is not taken for a marker.
    return QStringLiteral("%1（%2）は ほかの版（%3）のものです。\rこのプログラム（%4）と おなじ版を入れてください。")
        .arg(name, module_path, version, QStringLiteral(FUDEMARU_VERSION));
}

opened_module open_module(const module_kind& kind, const QString& path)
{
    opened_module out;
    QPluginLoader module(path);
    // read from the file's metadata, without loading it
    const QString iid = module.metaData().value(QLatin1String("IID")).toString();
    // An empty id, as from a missing file or one that is no plugin, goes on to the loader, whose
    // error then tells why.
    if (!iid.isEmpty() && iid != QLatin1String(kind.iid)) {
        out.other_version = module_other_version_text(kind.name, kind.iid_base, path, iid);
        return out;
    }
    // the loader does not unload it when it goes: the module stays for the run
    out.instance = module.instance();
    if (!out.instance) out.error = module.errorString();
    return out;
}
