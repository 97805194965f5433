#include "settings.h"

#include "file_lock.h"
#include "guarded_replace.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// Whether the file reads as the one line of four fields and nothing more; a
// missing or empty file has nothing in it to keep.
bool settings_file_whole(const QString& path)
{
    record_reader in;
    const file_error opened = in.open(path, max_settings_file_size);
    if (opened == file_error::not_found || (opened == file_error::none && in.at_end())) return true;
    mkanji2 st;
    return read_settings(st, in, opened) == file_error::none && in.only_blanks_follow();
}

}

file_error read_settings_file(mkanji2& st, const QString& program_folder)
{
    record_reader in;
    const file_error opened = in.open(file_in(program_folder, settings_file_name), max_settings_file_size);
    return read_settings(st, in, opened);
}

file_error read_settings(mkanji2& st, record_reader& in, file_error opened)
{
    QString folder, face;
    bool bold = false, italic = false;
    file_error e = opened;
    if (e == file_error::none) e = in.read(folder);
    if (e == file_error::none) e = in.read(face);
    if (e == file_error::none) e = in.read(bold);
    if (e == file_error::none) e = in.read(italic);
    if (e != file_error::none || folder.isEmpty()) {
        st.hozon_basyo = app_path_word;
        st.font_name = default_drill_font;
        st.font_bold = false;
        st.font_italic = false;
        return e == file_error::none ? file_error::past_end : e;
    }
    st.hozon_basyo = folder;
    st.font_name = face.isEmpty() ? default_drill_font : face;
    st.font_bold = bold;
    st.font_italic = italic;
    return file_error::none;
}

file_error write_settings_file(const mkanji2& st, const QString& program_folder,
                               const QString& folder_value)
{
    record_writer out;
    out.record({folder_value, st.font_name, st.font_bold, st.font_italic});
    const QString path = file_in(program_folder, settings_file_name);
    // one writer at a time when programs share the folder; the line is written whole, so
    // nothing of another's is merged, but what is there is checked under the lock
    file_lock lock(path);
    const file_lock::state got = lock.acquire();
    if (got == file_lock::state::busy || got == file_lock::state::unusable) return file_error::write_failed;
    // a file start-up could not read whole (edited by hand, cut short) is kept beside first
    return replace_keeping(path, out, !settings_file_whole(path));
}


void settei_yomi(mkanji2& st)
{
    QSettings s(QStringLiteral("morinoapri"), QString());
    st.seiseki_siyou = s.value(QStringLiteral("password/seiseki_siyou")).toString() == u"True";
}

bool yomitori_yomi(bool when_absent)
{
    QSettings s(QStringLiteral("morinoapri"), QString());
    const QString v = s.value(QStringLiteral("password/yomitori")).toString();
    if (v == u"True") return true;
    if (v == u"False") return false;
    return when_absent;
}

void yomitori_hozon(bool on)
{
    QSettings s(QStringLiteral("morinoapri"), QString());
    s.setValue(QStringLiteral("password/yomitori"), on ? QStringLiteral("True") : QStringLiteral("False"));
    s.sync();
}

bool settei_hozon(const mkanji2& st)
{
    QSettings s(QStringLiteral("morinoapri"), QString());
    s.setValue(QStringLiteral("password/seiseki_siyou"),
               st.seiseki_siyou ? QStringLiteral("True") : QStringLiteral("False"));
    s.sync();
    return s.status() == QSettings::NoError;
}
