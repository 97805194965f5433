#include "score_record.h"

#include "answer_record.h"
#include "drill_model.h"
#include "file_lock.h"
#include "pending_rows.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

entry_defaults defaults_of(const std::vector<score_row>& rows)
{
    entry_defaults d;
    if (rows.empty()) return d;
    d.name = rows.back().name;
    // a grade no button carries (a file edited by hand): the first button
    d.grade = std::max(rows.back().grade, 0);
    return d;
}

score_row drill_result(const mkanji2& st, const QDate& today, int grade)
{
    return score_row(st.namae, today, grade, st.naiyou, drill_points(st));
}

score_row drill_result(const mkanji2& st, const QDate& today, const QString& gakunen)
{
    return drill_result(st, today, grade_index(gakunen));
}

void score_record::load(const QString& path)
{
    file = path;
    read_result = path.isEmpty() ? score_load{} : read_score_settled(store, path);
    results = path.isEmpty() ? read_result.rows : with_pending_rows(read_result.rows, path, size_t(max_result_rows));
    from_file = results.size();
    mine.clear();
    edit.reset();
    at_load = defaults_of(results);
}

bool score_record::add(const score_row& result)
{
    if (kaisu() >= max_result_rows) return false;
    results.push_back(result);
    return true;
}

void score_record::set_newest(const QString& name, const QString& grade)
{
    set_newest(name, grade_index(grade));
}

void score_record::set_newest(const QString& name, int grade)
{
    if (results.empty()) return;
    score_row& newest = results.back();
    // a result of the file: the edit must find it again in the file at the save
    if (results.size() <= from_file) edit = newest_edit{results.size() - 1, newest, name, grade};
    newest.name = name;
    newest.grade = grade;
}

namespace {
// the same result, whatever name and grade it has been given since
bool same_result(const score_row& a, const score_row& b)
{
    return a.date_cell() == b.date_cell() && a.naiyou == b.naiyou && a.points_cell() == b.points_cell();
}
}

bool score_record::keep_pending()
{
    // a result that cannot be saved is not kept for later either
    if (results.size() > size_t(max_saved_results) || from_file >= results.size()) return false;
    std::vector<QString> ids;
    for (size_t k = from_file; k < results.size(); ++k) {
        const QString id = new_pending_id();
        if (write_pending(file, id, pending_row_bytes({id, results[k]})) != file_error::none) {
            for (const QString& done : ids) remove_pending(file, done);
            return false;
        }
        ids.push_back(id);
    }
    mine.insert(mine.end(), ids.begin(), ids.end());
    from_file = results.size();
    return true;
}

save_outcome score_record::save()
{
    if (file.isEmpty()) return save_outcome::failed;
    const bool trusted = locks_trusted();
    file_lock lock(file);
    // where a lock cannot be trusted, the pending file comes first whatever the lock says
    file_lock::state got = trusted ? lock.acquire(std::chrono::milliseconds(0)) : file_lock::state::busy;
    if (got == file_lock::state::busy || got == file_lock::state::unusable) {
        keep_pending();
        // A program holding the lock meanwhile puts every pending row into the
        // record and then removes its file: this one's are saved then, and the
        // lock is not needed any more. A pending file the server refused is
        // written again meanwhile. (An edit of a row of the file is no pending
        // row: it waits for the lock.)
        const auto merged_by_another = [&] {
            if (edit || (from_file < results.size() && !keep_pending()) || mine.empty()) return false;
            for (const QString& id : mine)
                if (entry_at(pending_path(file, id)) != entry_kind::missing) return false;
            return true;
        };
        if (got == file_lock::state::busy) got = lock.acquire(wait, merged_by_another);
        if (got == file_lock::state::busy && merged_by_another()) {
            mine.clear();
            return save_outcome::saved;
        }
    }
    const bool unsaved_edit = edit.has_value() || from_file < results.size();
    if (got == file_lock::state::busy || got == file_lock::state::unusable)
        // what is pending is saved; the next program that saves puts it into the record
        return unsaved_edit ? save_outcome::busy : save_outcome::saved;
    return merge(trusted && got == file_lock::state::held);
}

save_outcome score_record::merge(bool trusted)
{
    for (int attempt = 0;; ++attempt) {
        const score_load now = read_score_settled(store, file);
        const std::optional<merge_note> note = merge_note_of(file);
        const pending_split split = split_pending(now.rows, note, pending_rows_of(file));
        std::vector<score_row> merged = now.rows;
        merge_note next = split.note;
        if (edit && edit->row < merged.size() && same_result(merged[edit->row], edit->was)) {
            merged[edit->row].name = edit->name;
            merged[edit->row].grade = edit->grade;
        }
        for (const pending_row& p : split.to_add) {
            merged.push_back(p.row);
            next.push_back({p.id, row_print(p.row)});
        }
        for (size_t k = from_file; k < results.size(); ++k) {
            merged.push_back(results[k]);
            next.push_back({QString(), row_print(results[k])});
        }
        if (merged.size() > size_t(max_result_rows)) merged.resize(size_t(max_result_rows));
        const size_t added = results.size() - from_file;
        // what the file holds now, with the changes that are still to be saved
        results = merged;
        if (results.size() > size_t(max_saved_results)) {
            // this record's own results are not saved, now or later; others' stay pending
            for (const QString& id : mine) remove_pending(file, id);
            mine.clear();
            from_file = std::min(results.size(), now.rows.size());
            return save_outcome::full;
        }
        // the note before the record: it never knows less than the record
        const bool noted = note.has_value() || !split.to_add.empty() || !split.in_record.empty();
        // a server may refuse a replace for a moment (a file another PC has open)
        auto soon = [](auto&& write) {
            file_error e = write();
            for (int again = 0; again < 4 && e != file_error::none; ++again) {
                QThread::msleep(20 + 30 * again);
                e = write();
            }
            return e;
        };
        const bool written = (!noted || soon([&] { return write_merge_note(file, next); }) == file_error::none)
                             && soon([&] { return store.save(file, results); }) == file_error::none;
        if (!written) {
            from_file = results.size() - std::min(added, results.size());
            // what is kept pending is saved all the same: the next save puts it in,
            // unless something that is no record stands in the record's place
            const entry_kind there = entry_at(file);
            const bool record_possible = there == entry_kind::regular || there == entry_kind::missing;
            if (!record_possible) {
                for (const QString& id : mine) remove_pending(file, id);
                mine.clear();
                return save_outcome::failed;
            }
            const bool kept = !edit && (from_file == results.size() || keep_pending());
            mine.clear();
            return kept ? save_outcome::saved : save_outcome::failed;
        }
        from_file = results.size();
        edit.reset();
        if (!noted) return save_outcome::saved;

        // a pending file goes once the record, read again, is seen to hold it
        const score_load after = read_score_settled(store, file);
        const std::vector<pending_row> left = pending_rows_of(file);
        const pending_split seen = split_pending(after.rows, merge_note_of(file), left);
        auto held_before = [&](const QString& id) {
            for (const pending_row& p : split.in_record)
                if (p.id == id) return true;
            return false;
        };
        size_t gone = 0;
        for (const pending_row& p : seen.in_record)
            // where two programs may merge at once, only what an earlier change merged
            if ((trusted || held_before(p.id)) && remove_pending(file, p.id)) ++gone;
        if (trusted) {
            if (gone == left.size()) remove_merge_note(file);
            mine.clear();
            return save_outcome::saved;
        }
        bool all_mine = true;
        for (const QString& id : mine) {
            bool in = false;
            for (const pending_row& p : seen.in_record) in = in || p.id == id;
            all_mine = all_mine && in;
        }
        // another program's replace won over this one's: merge once more, a little later
        if (all_mine || attempt >= 3) {
            mine.clear();
            return save_outcome::saved;
        }
        QThread::msleep(50 + QRandomGenerator::global()->bounded(250));
    }
}

namespace {

// The answer record of the results being erased: it goes with them, or, when
// they stay, it stays as it was. Moved aside while the score file is emptied.
struct answers_aside {
    QString path, aside;
    std::vector<QString> pending;
    // false: it cannot go (a folder in its place, a rename refused)
    bool move(const QString& answers)
    {
        path = answers;
        for (const pending_file& f : pending_files_of(path, max_pending_file_size)) pending.push_back(f.id);
        const entry_kind there = entry_at(path);
        if (there == entry_kind::missing) return true;
        if (there == entry_kind::folder || there == entry_kind::unknown) return false;
        // a damaged record is kept beside, as a replace would; a link, a FIFO or
        // a device in its place goes there whole, never opened
        if ((there == entry_kind::other || read_answer_file(path).damaged)
            && keep_copy_beside(path, QStringLiteral("damaged")).isEmpty())
            return false;
        if (entry_at(path) == entry_kind::missing) return true;
        aside = path + QStringLiteral(".erasing-") + new_pending_id();
        if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0) return true;
        aside.clear();
        return false;
    }
    void put_back()
    {
        if (!aside.isEmpty()) std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData());
    }
    void finish()
    {
        if (!aside.isEmpty()) QFile::remove(aside);
        for (const QString& id : pending) remove_pending(path, id);
    }
};

}

file_error score_record::erase()
{
    if (file.isEmpty()) return file_error::write_failed;
    file_lock lock(file);
    const file_lock::state got = lock.acquire(wait);
    if (got == file_lock::state::busy || got == file_lock::state::unusable) return file_error::write_failed;
    // the record of every answer of the same results starts over with them
    const QString answer_path = answer_file_of(file);
    std::optional<file_lock> answer_lock;
    if (!answer_path.isEmpty()) {
        const file_lock::state a = answer_lock.emplace(answer_path).acquire(wait);
        if (a == file_lock::state::busy || a == file_lock::state::unusable) return file_error::write_failed;
    }
    answers_aside answers;
    if (!answer_path.isEmpty() && !answers.move(answer_path)) return file_error::write_failed;
    // what the file is now decides whether a copy is kept before it goes
    read_score_settled(store, file);
    const std::vector<pending_row> pending = pending_rows_of(file);
    const file_error e = store.erase(file);
    if (e != file_error::none) {
        answers.put_back();
        return e;
    }
    // the record first: a failure in between brings rows back, and loses none
    for (const pending_row& p : pending) remove_pending(file, p.id);
    remove_merge_note(file);
    answers.finish();
    results.clear();
    from_file = 0;
    mine.clear();
    edit.reset();
    return e;
}

save_outcome record_finished_drill(score_record& record, const mkanji2& st, const QString& program_folder,
                                   const QDate& today)
{
    record.load(current_score_file(st, program_folder));
    return record_finished_drill(static_cast<score_book&>(record), st, today);
}

save_outcome record_finished_drill(score_book& book, const mkanji2& st, const QDate& today)
{
    book.add(drill_result(st, today, book.loaded_defaults().grade));
    return book.save();
}
