#include "learners.h"

#include "answer_record.h"
#include "cp932.h"
#include "file_lock.h"
#include "pending_rows.h"
#include "score_file.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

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
    take_pending(program_folder);
    return out;
}

void learner_store::take_pending(const QString& program_folder)
{
    for (const pending_learner& p : pending_learners_of(file_in(program_folder, learner_list_file_name)))
        if (!listed.contains(p.name, Qt::CaseSensitive)) listed << p.name;
}

void learner_store::drop_pending_seen(const QString& program_folder, const QString& removed)
{
    const QString list = file_in(program_folder, learner_list_file_name);
    for (const pending_learner& p : pending_learners_of(list))
        if (p.name == removed || listed.contains(p.name, Qt::CaseSensitive)) remove_pending(list, p.id);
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
    const QString path = file_in(program_folder, learner_list_file_name);
    file_error e = guard.replace(path, learner_list_lines(next));
    // a server may refuse a replace for a moment (a file another PC has open)
    for (int again = 0; again < 3 && e != file_error::none && QFileInfo(path).isFile(); ++again) {
        QThread::msleep(20 + 30 * again);
        e = guard.replace(path, learner_list_lines(next));
    }
    if (e == file_error::none) listed = next;
    return e;
}

bool learner_store::reread(const QString& program_folder)
{
    const QStringList shown = listed;
    // a list another PC has just replaced may read cut short for a moment through this one
    learner_load got = read(program_folder);
    for (int again = 0; again < 4 && got.damaged && got.error != file_error::unreadable; ++again) {
        QThread::msleep(40 + 40 * again);
        got = read(program_folder);
    }
    // a list that is there but cannot be read is neither merged with nor written over
    if (got.error != file_error::unreadable) return true;
    listed = shown;
    return false;
}

namespace {

// A file of a learner's on its way out: moved aside first, so that it can be
// put back when the list cannot be rewritten.
struct set_aside {
    QString path, aside;
    bool moved = false;
};

bool rename_file(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Every file that holds a learner's results: the score file and the answer
// record first (the learner's own: something else at their names keeps the
// learner), then what other programs left pending beside them, which only a
// later reader of the same name would take in.
QStringList record_files_of(const QString& program_folder, const QString& name)
{
    const QString score = file_in(program_folder, learner_score_file_name(name));
    const QString answers = file_in(program_folder, learner_answer_file_name(name));
    QStringList out{score, answers};
    for (const QString& record : {score, answers})
        for (const pending_file& f : pending_files_of(record, max_pending_file_size))
            out << pending_path(record, f.id);
    if (entry_at(merge_note_path(score)) == entry_kind::regular) out << merge_note_path(score);
    return out;
}
constexpr int own_record_files = 2;

// The answer record a lost learner of that name left: put aside as ".old"
// (a link or anything else there is moved, never followed), so that a new
// learner of the name starts without it. Its pending drills go aside under
// their own names + ".old". Empty `kept` and true: nothing was there.
struct leftover_answers {
    QString path, kept;
    bool copied = false;  // a regular file copied: the original is still to go
    QStringList pending;
    bool put_aside(const QString& program_folder, const QString& name)
    {
        path = file_in(program_folder, learner_answer_file_name(name));
        for (const pending_file& f : pending_files_of(path, max_pending_file_size)) pending << pending_path(path, f.id);
        const entry_kind there = entry_at(path);
        if (there == entry_kind::missing) return true;
        // one that holds nothing has nothing to keep
        if (there == entry_kind::regular) {
            const answer_load got = read_answer_file(path);
            if (!got.damaged && got.drills.empty()) {
                copied = true;
                return true;
            }
        }
        kept = keep_copy_beside(path, QStringLiteral("old"));
        copied = there == entry_kind::regular;
        return !kept.isEmpty();
    }
    // the learner could not be added: as it was
    void undo()
    {
        if (kept.isEmpty()) return;
        if (copied) QFile::remove(kept);
        else rename_file(kept, path);
    }
    // the learner is added
    void finish()
    {
        if (copied) QFile::remove(path);
        for (const QString& p : pending) rename_file(p, p + QStringLiteral(".old"));
    }
};

}

add_outcome learner_store::add(const QString& program_folder, const QString& name)
{
    if (check_learner_name(name) != name_fault::none) return add_outcome::refused;
    if (listed.contains(name, Qt::CaseSensitive)) return add_outcome::same_name;
    // a name too long to be a file name: its score file cannot be made
    if (!learner_file_name_safe(name)) return add_outcome::not_saved;
    const QString list = file_in(program_folder, learner_list_file_name);
    file_lock lock(list);
    const file_lock::state got = lock.acquire(wait);
    if (got == file_lock::state::busy || got == file_lock::state::unusable) {
        // no lock to be had: the name is kept in a file of its own until a later change
        if (!reread(program_folder)) return add_outcome::not_saved;
        if (listed.contains(name, Qt::CaseSensitive)) return add_outcome::same_name;
        const bool existed = QFileInfo::exists(file_in(program_folder, learner_score_file_name(name)));
        leftover_answers answers;
        if (!answers.put_aside(program_folder, name)) return add_outcome::not_saved;
        if (create_score_file(program_folder, name) != file_error::none) {
            answers.undo();
            return add_outcome::not_saved;
        }
        const QString id = new_pending_id();
        if (write_pending(list, id, pending_learner_bytes({id, name})) != file_error::none) {
            if (!existed) delete_score_file(program_folder, name);
            answers.undo();
            return add_outcome::not_saved;
        }
        answers.finish();
        listed << name;
        return add_outcome::added;
    }
    if (!reread(program_folder)) return add_outcome::not_saved;
    if (listed.contains(name, Qt::CaseSensitive)) return add_outcome::same_name;
    const QString path = file_in(program_folder, learner_score_file_name(name));
    // a file of that name (a learner lost from the list) is put back as it was if the list fails
    QByteArray before;
    const bool existed = entry_at(path) != entry_kind::missing;
    // one larger than any file of ours, or no file (a link), is not read back; its copy beside stays then
    const bool restorable = existed && read_regular_file(path, max_record_file_size, before) == file_error::none;
    // nor does the new learner start from the lost one's answers
    leftover_answers answers;
    if (!answers.put_aside(program_folder, name)) return add_outcome::not_saved;
    QString kept;
    if (create_score_file(program_folder, name, &kept) != file_error::none) {
        answers.undo();
        return add_outcome::not_saved;
    }
    if (write(program_folder, QStringList(listed) << name) != file_error::none) {
        if (!existed) delete_score_file(program_folder, name);
        else if (restorable && commit_bytes(path, before) == file_error::none && !kept.isEmpty())
            QFile::remove(kept);
        answers.undo();
        return add_outcome::not_saved;
    }
    answers.finish();
    drop_pending_seen(program_folder);
    return add_outcome::added;
}



bool learner_store::remove(const QString& program_folder, int index)
{
    if (index < 0 || index >= listed.size()) return false;
    const QString name = listed[index];
    file_lock lock(file_in(program_folder, learner_list_file_name));
    const QStringList shown = listed;
    const file_lock::state got = lock.acquire(wait);
    if (got == file_lock::state::busy || got == file_lock::state::unusable || !reread(program_folder)) return false;
    // the learner as this list showed it, wherever the list now has it; gone meanwhile: nothing to do
    int at = listed.indexOf(name);
    if (at < 0) return true;
    // the same name twice in a hand-edited list: the one at the place shown
    if (listed.size() == shown.size() && listed.value(index) == name) at = index;
    QStringList rest = listed;
    rest.removeAt(at);
    return remove_learners(program_folder, {name}, rest).isEmpty();
}

QStringList learner_store::remove_learners(const QString& program_folder, const QStringList& going,
                                           const QStringList& rest)
{
    auto refused = [this](remove_step s) { return refuse && refuse(s); };
    std::vector<set_aside> files;
    QStringList stay;
    QStringList next = rest;
    const QString tag = new_pending_id();
    auto put_back = [&](const std::vector<set_aside>& moved) {
        for (const set_aside& f : moved)
            if (f.moved && !refused(remove_step::put_back)) rename_file(f.aside, f.path);
    };
    for (const QString& name : going) {
        // a name that is no file name of the folder has no file of ours to move
        if (!learner_file_name_safe(name)) continue;
        // all of the learner's files go aside, or none and the learner stays
        std::vector<set_aside> mine;
        bool stays = false;
        const QStringList paths = record_files_of(program_folder, name);
        for (int k = 0; k < paths.size() && !stays; ++k) {
            set_aside f;
            f.path = paths[k];
            f.aside = f.path + QStringLiteral(".removing-") + tag;
            const entry_kind kind = entry_at(f.path);
            const bool there = kind != entry_kind::missing;
            // a folder in a record's place is no file of ours: it stays, and so does the learner
            // (a link, a FIFO or a device goes as it is, never opened)
            const bool ours = kind != entry_kind::folder && kind != entry_kind::unknown;
            if (there && (!ours || refused(remove_step::move_aside) || !rename_file(f.path, f.aside))) {
                // a pending file taken meanwhile by the program that merged it is no loss
                stays = k < own_record_files || entry_at(f.path) != entry_kind::missing;
                continue;
            }
            f.moved = there;
            mine.push_back(f);
        }
        if (stays) {
            put_back(mine);
            stay << name;
            continue;
        }
        files.insert(files.end(), mine.begin(), mine.end());
    }
    // those that stay keep their place in the list
    if (!stay.isEmpty()) {
        next.clear();
        for (const QString& n : listed)
            if (rest.contains(n) || stay.contains(n)) next << n;
    }
    if (stay.size() == going.size()) {
        put_back(files);
        return stay;
    }
    if (refused(remove_step::rewrite_list) || write(program_folder, next) != file_error::none) {
        // a full disk: the list needs the room the files leave. Their bytes wait
        // in memory meanwhile and are written back if the list fails again.
        std::vector<std::pair<QString, QByteArray>> held;
        for (const set_aside& f : files) {
            if (!f.moved) continue;
            // only a regular file's bytes can be held (a link, a FIFO is never opened)
            QByteArray bytes;
            if (read_regular_file(f.aside, max_answer_file_size, bytes) != file_error::none) {
                put_back(files);
                return going;
            }
            held.emplace_back(f.path, bytes);
        }
        for (const set_aside& f : files)
            if (f.moved) QFile::remove(f.aside);
        if (refused(remove_step::rewrite_list) || write(program_folder, next) != file_error::none) {
            for (const auto& [path, bytes] : held)
                if (!refused(remove_step::put_back)) commit_bytes(path, bytes);
            return going;
        }
        files.clear();
    }
    for (const QString& n : going)
        if (!stay.contains(n)) drop_pending_seen(program_folder, n);
    // the learner is gone; a file that will not go now stays aside under its own name
    for (const set_aside& f : files)
        if (f.moved && !refused(remove_step::delete_file)) QFile::remove(f.aside);
    return stay;
}

bool learner_store::remove_all(const QString& program_folder)
{
    file_lock lock(file_in(program_folder, learner_list_file_name));
    // every learner listed now, also those another program added meanwhile
    const file_lock::state got = lock.acquire(wait);
    if (got == file_lock::state::busy || got == file_lock::state::unusable || !reread(program_folder)) return false;
    const QStringList all = listed;
    const QStringList stay = remove_learners(program_folder, all, {});
    if (stay == all && !all.isEmpty()) {
        read(program_folder);
        return false;
    }
    return stay.isEmpty();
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
