/*
 * Implements score, learner, settings and answer repositories on plain containers, so a test can
 * set what a screen reads and inspect what it recorded. Scores and answers sit in maps keyed by a
 * learner's name or the shared key, and memory_scores::owner picks that key from the program
 * state. An opened score book edits a private copy and replaces the map's entry only on a
 * successful save. Learner changes reach into the score map too, emptying the record of a learner
 * added or removed.
 */
#include "memory_records.h"

#include "core/settings.h"

namespace {

// Holds a reference into the repository's map, which stays valid while other keys are added
// because std::map does not move its elements. The book must not outlive the memory_scores that
// opened it, and the map entry must not be erased while the book is open.
class memory_book : public score_book {
public:
    // at_load is computed from results, so results has to stay declared before it: members are
    // initialized in declaration order, not in the order written here.
    memory_book(memory_scores& scores_, std::vector<score_row>& record_)
        : scores(scores_), record(record_), results(record_), at_load(defaults_of(results))
    {
    }
    bool add(const score_row& result) override
    {
        if (results.size() >= size_t(max_result_rows)) return false;
        results.push_back(result);
        return true;
    }
    void set_newest(const QString& name, int grade) override
    {
        if (results.empty()) return;
        results.back().name = name;
        results.back().grade = grade;
    }
    save_outcome save() override
    {
        // Being full is reported ahead of a refused write, and either way the stored record keeps
        // its earlier rows. With the limits of 100 saved and 103 shown, a 101st row can be added
        // and shown, but saving then returns full.
        if (results.size() > size_t(max_saved_results)) return save_outcome::full;
        if (scores.refuse_writes) return save_outcome::failed;
        record = results;
        ++scores.saves;
        return save_outcome::saved;
    }
    file_error erase() override
    {
        if (scores.refuse_writes) return file_error::write_failed;
        record.clear();
        results.clear();
        return file_error::none;
    }
    const std::vector<score_row>& rows() const override { return results; }
    const entry_defaults& loaded_defaults() const override { return at_load; }

private:
    memory_scores& scores;
    std::vector<score_row>& record;
    std::vector<score_row> results;
    entry_defaults at_load;
};

}

std::unique_ptr<score_book> memory_scores::open(const mkanji2& st)
{
    // Indexing creates an empty record for an owner without one, so a new learner's book has
    // something to refer to.
    return std::make_unique<memory_book>(*this, kept[owner(st)]);
}

class_summary memory_scores::class_lines()
{
    class_summary c;
    auto line = [&c](const QString& name, const QString& file) {
        learner_summary s;
        s.name = name;
        s.file = file;
        c.rows.push_back(s);
    };
    // The shared record goes first; class_missed relies on that position.
    line(shared_learner_label, shared_score_file_name);
    if (roll)
        for (const QString& name : *roll) line(name, learner_score_file_name(name));
    return c;
}

void memory_scores::read_records(class_summary& lines)
{
    for (learner_summary& s : lines.rows) {
        score_load l;
        l.rows = rows_of(s);
        s = summarize(s.name, s.file, l);
    }
}

std::vector<score_row> memory_scores::rows_of(const learner_summary& line)
{
    // The file name decides, not the label, since the shared line carries a display label that is
    // not its key in the map.
    const QString who = line.file == shared_score_file_name ? shared : line.name;
    const auto found = kept.find(who);
    return found == kept.end() ? std::vector<score_row>{} : found->second;
}

learner_load memory_learners::read()
{
    shown = listed;
    return {listed, file_error::none, false};
}

// The checks run in order: a faulty name, then a duplicate, then a refused write, so a duplicate
// is reported as such even when writing is refused. Rows already kept under the new name are
// dropped.
add_outcome memory_learners::add(const QString& name)
{
    if (check_learner_name(name) != name_fault::none) return add_outcome::refused;
    if (listed.contains(name)) return add_outcome::same_name;
    if (refuse_writes) return add_outcome::not_saved;
    listed.append(name);
    scores.kept[name].clear();
    shown = listed;
    return add_outcome::added;
}

bool memory_learners::remove(int index)
{
    if (refuse_writes || index < 0 || index >= listed.size()) return false;
    // emptied, not erased: a book still open on it keeps a record to work on
    scores.kept[listed.takeAt(index)].clear();
    shown = listed;
    return true;
}

bool memory_learners::remove_all()
{
    if (refuse_writes) return false;
    for (const QString& name : listed) scores.kept[name].clear();
    listed.clear();
    shown = listed;
    return true;
}

file_error memory_settings::read(mkanji2& st)
{
    // A missing record and one with an empty folder both give the defaults, ignoring any saved
    // face or style; only the returned error tells them apart.
    if (!file || file->folder.isEmpty()) {
        st.hozon_basyo = app_path_word;
        st.font_name = default_drill_font;
        st.font_bold = st.font_italic = false;
        return file ? file_error::past_end : file_error::not_found;
    }
    st.hozon_basyo = file->folder;
    st.font_name = file->face.isEmpty() ? default_drill_font : file->face;
    st.font_bold = file->bold;
    st.font_italic = file->italic;
    return file_error::none;
}

file_error memory_settings::write(const mkanji2& st, const QString& folder_value)
{
    if (refuse_writes) return file_error::write_failed;
    // The folder comes from the argument, not from st.hozon_basyo, so the two may differ.
    file = saved_settings{folder_value, st.font_name, st.font_bold, st.font_italic};
    ++writes;
    return file_error::none;
}

bool memory_settings::write_switch(const mkanji2& st)
{
    if (refuse_writes) return false;
    seiseki_siyou = st.seiseki_siyou;
    return true;
}

std::vector<answer_row> memory_answers::read(const mkanji2& st)
{
    const auto found = kept.find(memory_scores::owner(st));
    return found == kept.end() ? std::vector<answer_row>{} : found->second;
}

save_outcome memory_answers::record(const mkanji2& st, const std::vector<drill_outcome>& answers, const QDateTime& now)
{
    // A drill without answers counts as saved, but creates no record and leaves the drills counter
    // alone.
    if (answers.empty()) return save_outcome::saved;
    const drill_kind kind = kind_of(st);
    // to the second, as the record keeps the time
    const QDateTime when = now.addMSecs(-now.time().msec());
    std::vector<answer_row>& rows = kept[memory_scores::owner(st)];
    for (const drill_outcome& a : answers) {
        // the set's kanji field: where each drill keeps it
        const QString kanji = kind == drill_kind::writing ? a.p.kotae : a.p.kanji;
        rows.push_back({a.set_file, a.p.mondai, kanji, a.p.iti, a.p.mojisu, kind, a.right, when});
    }
    ++drills;
    return save_outcome::saved;
}

// Unsafe names are skipped, so the result can be shorter than names; entries must be matched by
// name, not by position. The shared record has an empty name.
std::vector<learner_answers> memory_answers::read_class(const QStringList& names, bool with_shared)
{
    std::vector<learner_answers> out;
    auto rows_of = [this](const QString& who) {
        const auto found = kept.find(who);
        return found == kept.end() ? std::vector<answer_row>{} : found->second;
    };
    if (with_shared) out.push_back({QString(), rows_of(memory_scores::shared)});
    for (const QString& name : names)
        if (learner_file_name_safe(name)) out.push_back({name, rows_of(name)});
    return out;
}

std::vector<missed_list> memory_answers::class_missed(const class_summary& lines)
{
    std::vector<learner_answers> everyone;
    std::vector<missed_list> per_line;
    for (size_t i = 0; i < lines.rows.size(); ++i) {
        const learner_summary& s = lines.rows[i];
        const QString who = i == 0 ? memory_scores::shared : s.name;
        const auto found = kept.find(who);
        const std::vector<answer_row> rows = found == kept.end() ? std::vector<answer_row>{} : found->second;
        // each learner once in the class, however often listed
        bool counted = false;
        // The shared line is exempt from this check. For the lines shared, A, A, everyone holds
        // two entries while per_line still gets three, so the result has four lists, the whole
        // class first.
        for (const learner_answers& a : everyone) counted = counted || (i > 0 && a.name == s.name);
        if (!counted) everyone.push_back({i == 0 ? QString() : s.name, rows});
        per_line.push_back({s.name, missed_most(rows)});
    }
    std::vector<missed_list> out{{whole_class_label, class_missed_most(everyone)}};
    out.insert(out.end(), per_line.begin(), per_line.end());
    return out;
}
