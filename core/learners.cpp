#include "learners.h"

#include "cp932.h"
#include "file_lock.h"
#include "score_file.h"

#include <QFile>

namespace {

bool results_in(const QString& path)
{
    if (entry_at(path) == entry_kind::missing) return false;
    score_store s;
    const score_load old = s.read(path);
    return old.damaged || !old.rows.empty();
}

}

name_fault check_learner_name(const QString& name)
{
    if (name.isEmpty()) return name_fault::empty;
    for (const QChar c : name) {
        if (QStringView(u"\\/:*?\"<>|").contains(c)) return name_fault::file_name;
        if (c.category() == QChar::Other_Control) return name_fault::file_name;
    }
    // the field read of a plain line stops at a comma and skips leading blanks
    if (name.contains(u',') || name.front() == u' ') return name_fault::read_back;
    // also the one-way mappings (〜 is written as ～): the name would come back as another
    bool lossless = true;
    const QByteArray bytes = cp932::encode(name, &lossless);
    if (!lossless || cp932::decode(bytes) != name) return name_fault::code_page;
    return name_fault::none;
}

learner_load learner_store::read(const QString& program_folder)
{
    const QString path = file_in(program_folder, learner_list_file_name);
    record_reader in;
    const learner_load out = read_learner_list(in, in.open(path));
    guard.read(path, !out.damaged);
    listed = out.names;
    return out;
}

learner_load read_learner_list(record_reader& in, file_error opened)
{
    learner_load out;
    out.error = opened;
    if (out.error == file_error::not_found) {
        out.error = file_error::none;
        return out;
    }
    const bool bad_bytes = out.error == file_error::bad_encoding;
    bool whole = !bad_bytes;
    if (out.error == file_error::none || bad_bytes) {
        int16_t count = 0;
        if (const file_error e = in.read(count); e != file_error::none) {
            out.error = e;
            whole = false;
        } else {
            if (count < 0) whole = false;
            for (int16_t k = 0; k < count; ++k) {
                QString name;
                if (const file_error e2 = in.read(name); e2 != file_error::none) {
                    out.error = e2;
                    whole = false;
                    break;
                }
                out.names << name;
            }
            if (whole) whole = in.only_blanks_follow();
        }
    } else {
        whole = false;
    }
    out.damaged = !whole;
    return out;
}

record_writer learner_list_lines(const QStringList& names)
{
    record_writer w;
    w.print(int16_t(names.size()));
    for (const QString& n : names) w.print(n);
    return w;
}

file_error learner_store::write(const QString& program_folder, const QStringList& names)
{
    const QStringList next = names;  // names may be names() itself
    const file_error e = guard.replace(file_in(program_folder, learner_list_file_name), learner_list_lines(next));
    if (e == file_error::none) listed = next;
    return e;
}

bool learner_store::reread(const QString& program_folder)
{
    const QStringList shown = listed;
    // a list that is there but cannot be read is neither merged with nor written over
    if (read(program_folder).error != file_error::unreadable) return true;
    listed = shown;
    return false;
}

add_outcome learner_store::add(const QString& program_folder, const QString& name)
{
    if (check_learner_name(name) != name_fault::none) return add_outcome::refused;
    if (listed.contains(name, Qt::CaseSensitive)) return add_outcome::same_name;
    // a name too long to be a file name: its score file cannot be made
    if (!learner_file_name_safe(name)) return add_outcome::not_saved;
    file_lock lock(file_in(program_folder, learner_list_file_name));
    if (lock.acquire() == file_lock::state::busy || !reread(program_folder)) return add_outcome::not_saved;
    // another program may have added the same name meanwhile
    if (listed.contains(name, Qt::CaseSensitive)) return add_outcome::same_name;
    const QString path = file_in(program_folder, learner_score_file_name(name));
    // a file of that name (a learner lost from the list) is put back as it was if the list fails
    QByteArray before;
    const bool existed = entry_at(path) != entry_kind::missing;
    // one larger than any file of ours, or no file (a link), is not read back; its copy beside stays then
    const bool restorable = existed && read_regular_file(path, max_record_file_size, before) == file_error::none;
    QString kept;
    if (create_score_file(program_folder, name, &kept) != file_error::none) return add_outcome::not_saved;
    if (write(program_folder, QStringList(listed) << name) != file_error::none) {
        if (!existed) delete_score_file(program_folder, name);
        else if (restorable && commit_bytes(path, before) == file_error::none && !kept.isEmpty())
            QFile::remove(kept);
        return add_outcome::not_saved;
    }
    return add_outcome::added;
}

bool learner_store::remove(const QString& program_folder, int index)
{
    if (index < 0 || index >= listed.size()) return false;
    const QString name = listed[index];
    file_lock lock(file_in(program_folder, learner_list_file_name));
    const QStringList shown = listed;
    if (lock.acquire() == file_lock::state::busy || !reread(program_folder)) return false;
    // the learner as this list showed it, wherever the list now has it; gone meanwhile: nothing to do
    int at = listed.indexOf(name);
    if (at < 0) return true;
    // the same name twice in a hand-edited list: the one at the place shown
    if (listed.size() == shown.size() && listed.value(index) == name) at = index;
    if (!delete_score_file(program_folder, name)) return false;
    QStringList rest = listed;
    rest.removeAt(at);
    return write(program_folder, rest) == file_error::none;
}

bool learner_store::remove_all(const QString& program_folder)
{
    file_lock lock(file_in(program_folder, learner_list_file_name));
    // every learner listed now, also those another program added meanwhile
    if (lock.acquire() == file_lock::state::busy || !reread(program_folder)) return false;
    QStringList kept;
    for (const QString& name : listed)
        if (!delete_score_file(program_folder, name)) kept << name;
    if (write(program_folder, kept) != file_error::none) {
        read(program_folder);
        return false;
    }
    return kept.isEmpty();
}

file_error learner_store::create_score_file(const QString& program_folder, const QString& name, QString* kept)
{
    if (!learner_file_name_safe(name)) return file_error::write_failed;
    const QString path = file_in(program_folder, learner_score_file_name(name));
    // a learner of that name was lost from the list: their results stay beside the new file
    record_writer w;
    w.print(int16_t(0));
    return replace_keeping(path, w, results_in(path), QStringLiteral("old"), kept);
}

bool learner_store::delete_score_file(const QString& program_folder, const QString& name)
{
    // a name that is no file name of the folder has no file of ours to delete
    if (!learner_file_name_safe(name)) return true;
    const QString path = file_in(program_folder, learner_score_file_name(name));
    return QFile::remove(path) || !QFile::exists(path);
}
