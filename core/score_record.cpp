#include "score_record.h"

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
    read_result = store.read(path);
    results = read_result.rows;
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
    results.back()[0] = name;
    results.back()[2] = grade;
}

save_outcome score_record::save()
{
    if (full()) return save_outcome::full;
    return store.save(file, results) == file_error::none ? save_outcome::saved : save_outcome::failed;
}

file_error score_record::erase()
{
    const file_error e = store.erase(file);
    if (e == file_error::none) results.clear();
    return e;
}

save_outcome record_finished_drill(score_record& record, const mkanji2& st, const QString& program_folder,
                                   const QDate& today)
{
    record.load(current_score_file(st, program_folder));
    record.add(drill_result(st, today, grade_text(record.loaded_defaults().grade)));
    return record.save();
}
