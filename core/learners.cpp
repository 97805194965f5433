#include "learners.h"

#include "cp932.h"
#include "kept_copy.h"
#include "score_file.h"

#include <QFile>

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
    damaged_path.clear();
    record_reader in;
    const learner_load out = read_learner_list(in, in.open(path));
    if (out.damaged) damaged_path = path;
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
            QString rest;
            while (whole && in.read(rest) == file_error::none)
                if (!rest.trimmed().isEmpty()) whole = false;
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
    const QString path = file_in(program_folder, learner_list_file_name);
    const record_writer w = learner_list_lines(names);
    if (path == damaged_path && QFile::exists(path)) {
        if (keep_copy_beside(path, QStringLiteral("damaged")).isEmpty()) return file_error::write_failed;
    }
    const file_error e = w.commit(path);
    if (e == file_error::none) damaged_path.clear();
    return e;
}

file_error learner_store::create_score_file(const QString& program_folder, const QString& name)
{
    const QString path = file_in(program_folder, learner_score_file_name(name));
    if (QFile::exists(path)) {
        // a learner of that name was lost from the list: their results stay beside the new file
        score_store s;
        const score_load old = s.read(path);
        if ((old.damaged || !old.rows.empty())
            && keep_copy_beside(path, QStringLiteral("old")).isEmpty())
            return file_error::write_failed;
    }
    record_writer w;
    w.print(int16_t(0));
    return w.commit(path);
}

bool learner_store::delete_score_file(const QString& program_folder, const QString& name)
{
    const QString path = file_in(program_folder, learner_score_file_name(name));
    return QFile::remove(path) || !QFile::exists(path);
}
