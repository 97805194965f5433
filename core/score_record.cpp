#include "score_record.h"

#include "file_lock.h"

entry_defaults defaults_of(const std::vector<score_row>& rows)
{
    entry_defaults d;
    if (rows.empty()) return d;
    d.name = rows.back()[0];
    for (int i = 0; i < 6; ++i)
        if (grade_text(i) == rows.back()[2]) d.grade = i;
    return d;
}

score_row drill_result(const mkanji2& st, const QDate& today, const QString& gakunen)
{
    return {st.namae, short_date(today), gakunen, st.naiyou, points_text(st.seikai_su)};
}

void score_record::load(const QString& path)
{
    file = path;
    read_result = path.isEmpty() ? score_load{} : store.read(path);
    results = read_result.rows;
    from_file = results.size();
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
    if (results.empty()) return;
    score_row& newest = results.back();
    // a result of the file: the edit must find it again in the file at the save
    if (results.size() <= from_file) edit = newest_edit{results.size() - 1, newest, name, grade};
    newest[0] = name;
    newest[2] = grade;
}

namespace {
// the same result, whatever name and grade it has been given since
bool same_result(const score_row& a, const score_row& b)
{
    return a[1] == b[1] && a[3] == b[3] && a[4] == b[4];
}
}

save_outcome score_record::save()
{
    if (file.isEmpty()) return save_outcome::failed;
    file_lock lock(file);
    if (lock.acquire() == file_lock::state::busy) return save_outcome::busy;
    const score_load now = store.read(file);
    std::vector<score_row> merged = now.rows;
    if (edit && edit->row < merged.size() && same_result(merged[edit->row], edit->was)) {
        merged[edit->row][0] = edit->name;
        merged[edit->row][2] = edit->grade;
    }
    for (size_t k = from_file; k < results.size() && merged.size() < size_t(max_result_rows); ++k)
        merged.push_back(results[k]);
    const size_t added = results.size() - from_file;
    // what the file holds now, with this record's changes that are still to be saved
    results = merged;
    if (results.size() > size_t(max_saved_results)) {
        from_file = std::min(results.size(), now.rows.size());
        return save_outcome::full;
    }
    if (store.save(file, results) != file_error::none) {
        from_file = results.size() - std::min(added, results.size());
        return save_outcome::failed;
    }
    from_file = results.size();
    edit.reset();
    return save_outcome::saved;
}

file_error score_record::erase()
{
    if (file.isEmpty()) return file_error::write_failed;
    file_lock lock(file);
    if (lock.acquire() == file_lock::state::busy) return file_error::write_failed;
    // what the file is now decides whether a copy is kept before it goes
    store.read(file);
    const file_error e = store.erase(file);
    if (e == file_error::none) {
        results.clear();
        from_file = 0;
        edit.reset();
    }
    return e;
}

save_outcome record_finished_drill(score_record& record, const mkanji2& st, const QString& program_folder,
                                   const QDate& today)
{
    record.load(current_score_file(st, program_folder));
    record.add(drill_result(st, today, grade_text(record.loaded_defaults().grade)));
    return record.save();
}
