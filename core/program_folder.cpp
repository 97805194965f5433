/*
 * Works out which folders the program uses, tests and prepares the one holding the user's files,
 * and reads the start options that can name that folder. Choosing the places is mostly path
 * arithmetic and creates nothing; the disk is written to only by the functions that make, check,
 * probe or fill a folder. A folder has to exist before it is checked or probed, so making it comes
 * first. Faults travel as enum values or small structs and become Japanese messages in separate
 * functions.
 */
#include "program_folder.h"

#include "pending_rows.h"
#include "record_file.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Both paths are relative to the install prefix. The test for an installed layout and the shared
// path built from it use the same constant, so they cannot drift apart.
const QString share_name = QStringLiteral("share/fudemaru4");
const QString module_name = QStringLiteral("lib/fudemaru4");

// Purely textual: "/usr/bin/.." becomes "/usr" without looking at the disk, and a trailing slash
// goes.
QString clean(const QString& path) { return QDir::cleanPath(path); }

// The shared files are sample sets and a settings line: a few KiB each.
constexpr qint64 max_default_file_size = 256 * 1024;

bool copy_whole(const QString& from, const QString& to)
{
    // the installed share folder may hold its files through links of its own: those
    // are followed, but only to a regular file
    const QString real = QFileInfo(from).canonicalFilePath();
    QByteArray bytes;
    // The canonical path is empty for a missing file or a dangling link, so those stop here. The
    // target is written only once the source has been read in full within the size cap, so a
    // failed read creates nothing.
    if (real.isEmpty() || read_regular_file(real, max_default_file_size, bytes) != file_error::none) return false;
    return commit_bytes(to, bytes) == file_error::none;
}

// Anything at the name, a link to nowhere too, is the user's: nothing is copied over it.
bool taken(const QString& path) { return entry_at(path) != entry_kind::missing; }

}

// Takes both signs together: the folder is named bin, and share/fudemaru4 is a folder beside it. A
// copied program that merely sits in some bin folder therefore still counts as not installed.
bool installed_layout(const QString& exe_folder)
{
    // Cleaning comes first because fileName() of "/usr/bin/" is empty, while that of "/usr/bin" is
    // "bin".
    const QString bin = clean(exe_folder);
    if (QFileInfo(bin).fileName() != QLatin1String("bin")) return false;
    return QFileInfo(clean(bin + QStringLiteral("/../") + share_name)).isDir();
}

QString user_data_folder(const QString& xdg_data_home, const QString& home)
{
    // An unset, empty or relative XDG_DATA_HOME is not an absolute path, so all three fall back to
    // the folder under home.
    const QString base = QDir::isAbsolutePath(xdg_data_home) ? xdg_data_home : home + QStringLiteral("/.local/share");
    return clean(base + QStringLiteral("/fudemaru4"));
}

program_places find_places(const QString& exe_folder, const QString& chosen, const QString& xdg_data_home,
                           const QString& home, const QString& current_folder)
{
    program_places p;
    const QString exe = clean(exe_folder);
    if (installed_layout(exe)) {
        // From /usr/bin the prefix is /usr, which gives /usr/share/fudemaru4 and
        // /usr/lib/fudemaru4. The user's files go to the data folder instead of anywhere under the
        // prefix.
        const QString prefix = clean(exe + QStringLiteral("/.."));
        p.shared = prefix + u'/' + share_name;
        p.modules = prefix + u'/' + module_name;
        p.program = user_data_folder(xdg_data_home, home);
        p.origin = folder_origin::data_folder;
    } else {
        p.shared = p.modules = p.program = exe;
        p.origin = folder_origin::beside_program;
    }
    // A chosen folder replaces only where the user's files live. The shared and modules paths keep
    // the values set above, so the defaults can still be copied from there.
    if (!chosen.isEmpty()) {
        // A relative choice is resolved against current_folder: "data" with /home/pupil gives
        // /home/pupil/data.
        p.program = clean(QDir::isAbsolutePath(chosen) ? chosen : current_folder + u'/' + chosen);
        p.origin = folder_origin::chosen;
    }
    return p;
}

folder_fault check_folder(const QString& folder)
{
    const QFileInfo info(folder);
    // Asked before isDir(), which is false for a missing path too; the order keeps the two faults
    // apart.
    if (!info.exists()) return folder_fault::missing;
    if (!info.isDir()) return folder_fault::not_a_folder;
    // Really creates a file, since permission bits alone do not show a read-only mount or a full
    // disk quota. QTemporaryFile fills in the XXXXXX and removes the file when probe goes out of
    // scope.
    QTemporaryFile probe(folder + QStringLiteral("/.fudemaru4-XXXXXX"));
    if (!probe.open()) return folder_fault::not_writable;
    return folder_fault::none;
}

// Tries out two things that saving from several programs relies on: that an exclusive create
// refuses a name already there, and that a rename replaces an existing file. A result is changed
// only by what was observed; a step that could not be carried out leaves the field's initial
// value.
folder_sharing probe_sharing(const QString& folder)
{
    folder_sharing found;
    // A fresh id in the name keeps two programs probing the same folder at once from meeting each
    // other's files and misreading them as a fault.
    const QByteArray name = QFile::encodeName(file_in(folder, QStringLiteral(".fudemaru4-probe-") + new_pending_id()));
    const QByteArray other = name + "-2";
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const int first = ::open(name.constData(), flags, 0600);
    // nothing can be made: the folder check tells of that
    if (first < 0) return found;
    // The name starts out holding "a" and the second file gets "b", so the byte read back after
    // the rename tells which file is there. Both writes must have succeeded for that byte to mean
    // anything.
    const bool wrote = ::write(first, "a", 1) == 1;
    // the name is there and still open: a second exclusive create of it must fail
    const int second = ::open(name.constData(), flags, 0600);
    // A descriptor here means the folder created a name that already existed, so two programs
    // could both believe they had made the file.
    if (second >= 0) {
        found.exclusive_create = false;
        ::close(second);
    }
    ::close(first);
    const int next = ::open(other.constData(), flags, 0600);
    if (next >= 0) {
        const bool wrote_next = ::write(next, "b", 1) == 1;
        ::close(next);
        // Stays 0 when the read back fails. After a rename that reported success, an unreadable
        // name that still exists thus counts like one holding the old "a"; only "b" shows that the
        // replacement worked.
        char got = 0;
        bool renamed = false;
        if (wrote && wrote_next && ::rename(other.constData(), name.constData()) == 0) {
            renamed = true;
            const int back = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (back < 0 || ::read(back, &got, 1) != 1) got = 0;
            if (back >= 0) ::close(back);
        }
        // only a rename that went through and left the old bytes says so: a full
        // disk that took no byte says nothing about renames
        found.rename_over = !(wrote && wrote_next && got != 'b' && ::access(name.constData(), F_OK) == 0 && renamed);
        ::unlink(other.constData());
    }
    ::unlink(name.constData());
    return found;
}

QString sharing_fault_text(const folder_sharing& found, const QString& folder)
{
    // An empty text means there is nothing to tell.
    if (found.holds()) return {};
    return QStringLiteral("この記録のフォルダでは、いくつものプログラムが　同時に　ほぞんするときの"
                          "しくみが　うまく　はたらきません。\r%1\r"
                          "せいせきと　学習する人は、なくならないように　べつの　小さなファイルにも　のこします。")
        .arg(QDir::toNativeSeparators(folder));
}

folder_fault make_folder(const QString& folder)
{
    const QFileInfo info(folder);
    // Existing paths are settled first so that a plain file in the way is reported as such, not as
    // a failed creation. exists() follows links, so a link to nowhere goes on to mkpath.
    if (info.exists()) return info.isDir() ? folder_fault::none : folder_fault::not_a_folder;
    // mkpath creates missing parent folders as well.
    return QDir().mkpath(folder) ? folder_fault::none : folder_fault::cannot_create;
}

QStringList fill_defaults(const QString& shared, const QString& program)
{
    QStringList copied;
    // A program running from its own folder has its samples in place already.
    if (clean(shared) == clean(program)) return copied;
    const QDir to(program);
    // The settings file marks a folder as filled. Without this stop, sample sets the user has
    // deleted would come back at the next start.
    if (taken(to.filePath(settings_file_name))) return copied;
    const QDir from(shared);
    // the sample sets first, the settings file last: a start cut short in
    // between leaves no settings file, and the next start fills the rest
    QStringList names;
    for (const QString& name : from.entryList(QDir::Files, QDir::Name))
        if (name.endsWith(QLatin1String(".ka4"))) names << name;
    names << settings_file_name;
    for (const QString& name : names) {
        const QString target = to.filePath(name);
        // A target already there is kept, whatever it is. The existence test covers the settings
        // name, which was added without being seen in the listing.
        if (taken(target) || !QFileInfo::exists(from.filePath(name))) continue;
        if (copy_whole(from.filePath(name), target)) copied << name;
    }
    return copied;
}

start_options parse_start_options(const QStringList& arguments)
{
    start_options o;
    bool help = false, version = false;
    QString error;
    // Starts at index 0, so the list must come without the program's own name, which would
    // otherwise be an unknown option.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
        } else if (a == QLatin1String("--version")) {
            version = true;
        } else if (a == QLatin1String("--folder")) {
            if (i + 1 < arguments.size()) {
                // Takes the next argument whatever it looks like, and steps past it so that it is
                // not parsed again. With several --folder options the last one stands.
                o.folder = arguments[++i];
                if (o.folder.isEmpty() && error.isEmpty())
                    error = QStringLiteral("--folder: フォルダが空です / the folder is empty");
            } else if (error.isEmpty()) {
                error = QStringLiteral("--folder: フォルダを指定してください / a folder must follow");
            }
        } else if (a.startsWith(QLatin1String("--folder="))) {
            // 9 is the length of "--folder=", so "--folder=/srv/kanji" leaves "/srv/kanji".
            o.folder = a.mid(9);
            if (o.folder.isEmpty() && error.isEmpty())
                error = QStringLiteral("--folder: フォルダが空です / the folder is empty");
        } else if (error.isEmpty()) {
            // Only the first error is kept; parsing goes on because a later --help or --version
            // still counts.
            error = QStringLiteral("%1: 知らない指定です / unknown option").arg(a);
        }
    }
    // Help wins over version, and both win over an error: "--bogus --help" shows the help.
    if (help) o.what = start_options::action::help;
    else if (version) o.what = start_options::action::version;
    else if (!error.isEmpty()) {
        o.what = start_options::action::error;
        o.error = error;
    }
    return o;
}

QString version_text(const QString& version)
{
    return QStringLiteral("fudemaru4 %1\n"
                          "ふでまる。 ４年 — 小学４年生の漢字の読み書き練習\n"
                          "A kanji reading and writing drill for fourth-grade pupils.\n"
                          "License: GPL-3.0-or-later\n")
        .arg(version);
}

QString help_text(const QString& version)
{
    // The whole text passes through arg(), so a percent sign followed by a digit added anywhere in
    // it would be taken for a placeholder.
    return QStringLiteral(
               "使い方: fudemaru4 [--folder フォルダ]\n"
               "        fudemaru4 --sheets 問題.ka4 プリント.pdf\n"
               "        fudemaru4 --sheets --review 名前 プリント.pdf\n"
               "\n"
               "  --folder フォルダ  設定・学習する人・成績のファイルを、このフォルダに置く\n"
               "                     （環境変数 FUDEMARU4_FOLDER でも同じ。--folder が優先）\n"
               "  --sheets 問題 PDF  問題のプリント（よみ・かき・なぞりがき・こたえ）をPDFにして終わる\n"
               "  --sheets --review 名前 PDF\n"
               "                     その人が いちばん まちがえた 漢字 10 この プリント（と こたえ）を\n"
               "                     PDFにして終わる（名前が みんなで なら みんなでの記録）\n"
               "  -h, --help         この説明を出して終わる\n"
               "  --version          版を出して終わる\n"
               "\n"
               "指定がないとき: インストールしたプログラムは ~/.local/share/fudemaru4\n"
               "（$XDG_DATA_HOME/fudemaru4）を使い、はじめて起動したときに作ります。\n"
               "ほかの場所にコピーしたプログラムは、プログラムと同じフォルダを使います。\n"
               "\n"
               "Usage: fudemaru4 [--folder DIR]\n"
               "       fudemaru4 --sheets SET.ka4 OUT.pdf\n"
               "       fudemaru4 --sheets --review NAME OUT.pdf\n"
               "\n"
               "  --folder DIR   keep the settings, learner list and score files in DIR\n"
               "                 (same as FUDEMARU4_FOLDER=DIR; --folder wins)\n"
               "  --sheets SET OUT  write the set's printed sheets into the PDF OUT and exit\n"
               "  --sheets --review NAME OUT\n"
               "                 write a review sheet of the ten kanji NAME missed most (and its\n"
               "                 answers) into the PDF OUT and exit (NAME みんなで: the shared record)\n"
               "  -h, --help     print this help and exit\n"
               "  --version      print the version and exit\n"
               "\n"
               "Without it, an installed program keeps its files in ~/.local/share/fudemaru4\n"
               "($XDG_DATA_HOME/fudemaru4), made at the first start; a program folder copied\n"
               "elsewhere keeps them beside the program.\n"
               "\n"
               "fudemaru4 %1\n")
        .arg(version);
}

QString folder_fault_text(folder_fault fault, const QString& folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a new fault that has no text yet.
    switch (fault) {
    case folder_fault::missing:
        return QStringLiteral("記録のフォルダが　ありません。\r%1\rフォルダを作ってから、もういちど起動してください。").arg(where);
    case folder_fault::not_a_folder:
        return QStringLiteral("記録のフォルダの場所に、フォルダでないものがあります。\r%1").arg(where);
    case folder_fault::not_writable:
        return QStringLiteral("記録のフォルダに　書きこめません。\r%1\r書きこめるフォルダを指定してください。").arg(where);
    case folder_fault::cannot_create:
        return QStringLiteral("記録のフォルダを　作れませんでした。\r%1").arg(where);
    case folder_fault::none:
        break;
    }
    return {};
}
