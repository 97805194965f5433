/*
 * Moves a problem set between its file and the slots of the shared state. Both loaders go through
 * one reader that writes into the state field by field, so a load that fails midway leaves a mix
 * of new and old slots, and a caller that wants the old ones back must snapshot them first. Saving
 * writes the same layout from the editor's fields.
 */
#include "problem_set.h"

#include "drill_kind.h"

#include <QFileInfo>

namespace {

file_error load(mkanji2& st, const QString& path, bool answer_to_kotae)
{
    if (path.isEmpty()) return file_error::not_found;
    record_reader in;
    if (file_error e = in.open(path, max_problem_set_file_size); e != file_error::none) return e;
    return read_problem_set(st, in, answer_to_kotae);
}

}

file_error read_problem_set(mkanji2& st, record_reader& in, bool answer_to_kotae)
{
    int16_t count = 0;
    if (file_error e = in.read(count); e != file_error::none) return e;
    st.mondai_su = count;
    // ten slots exist; an eleventh problem has nowhere to go
    if (count > 9) return file_error::overflow;
    // The count is the index of the last slot, not a number of problems: 0 reads one problem, 9
    // reads all ten.
    for (int i = 0; i <= count; ++i) {
        if (file_error e = in.read(st.problems[i].mondai); e != file_error::none) return e;
        QString& answer = answer_to_kotae ? st.problems[i].kotae : st.problems[i].kanji;
        if (file_error e = in.read(answer); e != file_error::none) return e;
        if (file_error e = in.read(st.problems[i].iti); e != file_error::none) return e;
        if (file_error e = in.read(st.problems[i].mojisu); e != file_error::none) return e;
    }
    return file_error::none;
}

file_error load_for_drill(mkanji2& st, const QString& folder, const QString& file_name)
{
    if (file_name.isEmpty()) return file_error::not_found;
    const file_error e = load(st, file_in(folder, file_name), st.kakimode);
    if (e != file_error::none) return e;
    // Reached only after a complete load, so a failed one keeps the earlier naiyou, set_file and
    // plan_files.
    st.naiyou = naiyou_prefix(kind_of(st)) + set_name(file_name);
    // the set's ten, no longer a plan's
    st.set_file = file_name;
    st.plan_files.clear();
    return file_error::none;
}

file_error load_for_editor(mkanji2& st, const QString& path)
{
    return load(st, path, true);
}

file_error save_from_editor(const mkanji2& st, const QString& path)
{
    if (path.isEmpty()) return file_error::write_failed;
    record_writer out;
    out.record({st.mondai_su});
    for (int i = 0; i <= st.mondai_su && i < 10; ++i)
        out.record({st.problems[i].mondai, st.problems[i].kotae, st.problems[i].iti, st.problems[i].mojisu});
    return out.commit(path);
}

QString set_name(const QString& file_name)
{
    const QString base = QFileInfo(file_name).fileName();
    // "kanji1.ka4" gives "kanji1". The clamp matters for names under four characters: left() with
    // a negative length would return the whole name instead of an empty one.
    return base.left(std::max<qsizetype>(0, base.size() - 4));
}
