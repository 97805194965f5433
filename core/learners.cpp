#include "learners.h"

#include "cp932.h"
#include "score_file.h"

#include <QFile>

namespace {

bool results_in(const QString& path)
{
    if (!QFile::exists(path)) return false;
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

add_outcome learner_store::add(const QString& program_folder, const QString& name)
{
    if (check_learner_name(name) != name_fault::none) return add_outcome::refused;
    if (listed.contains(name, Qt::CaseSensitive)) return add_outcome::same_name;
    // a name too long to be a file name: its score file cannot be made
    constexpr qsizetype longest_file_name = 255;
    if (QFile::encodeName(learner_score_file_name(name)).size() > longest_file_name) return add_outcome::not_saved;
    const QString path = file_in(program_folder, learner_score_file_name(name));
    // a file of that name (a learner lost from the list) is put back as it was if the list fails
    QByteArray before;
    QFile old(path);
    const bool existed = old.exists();
    // one larger than any file of ours is not read back; its copy beside stays then
    const bool restorable = existed && old.size() <= max_record_file_size && old.open(QIODevice::ReadOnly);
    if (restorable) before = old.readAll();
    old.close();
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
    if (!delete_score_file(program_folder, listed[index])) return false;
    QStringList rest = listed;
    rest.removeAt(index);
    return write(program_folder, rest) == file_error::none;
}

bool learner_store::remove_all(const QString& program_folder)
{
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
    const QString path = file_in(program_folder, learner_score_file_name(name));
    // a learner of that name was lost from the list: their results stay beside the new file
    record_writer w;
    w.print(int16_t(0));
    return replace_keeping(path, w, results_in(path), QStringLiteral("old"), kept);
}

bool learner_store::delete_score_file(const QString& program_folder, const QString& name)
{
    const QString path = file_in(program_folder, learner_score_file_name(name));
    return QFile::remove(path) || !QFile::exists(path);
}
