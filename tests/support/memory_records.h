#pragma once
// The records kept in memory, for screen tests that are not about files: what
// a screen recorded is read, and what a screen reads is set, without a folder.
// The same rules as the files where a screen can tell (100 results saved, 103
// shown; the name checks of a new learner); no lock, no pending rows.
#include "core/records.h"

#include <map>
#include <optional>

class memory_scores : public score_repository {
public:
    // whose record: the learner's name, or shared for everybody
    static inline const QString shared = QStringLiteral("*");
    std::map<QString, std::vector<score_row>> kept;
    // a record that cannot be written (a read-only folder): saves fail, erasing fails
    bool refuse_writes = false;
    int saves = 0;

    static QString owner(const mkanji2& st) { return st.kojin ? st.namae : shared; }
    std::vector<score_row>& of(const QString& who) { return kept[who]; }
    std::unique_ptr<score_book> open(const mkanji2& st) override;
    class_summary class_lines() override;
    void read_records(class_summary& lines) override;
    std::vector<score_row> rows_of(const learner_summary& line) override;
    // the learners the class is read for
    const QStringList* roll = nullptr;
};

class memory_learners : public learner_repository {
public:
    explicit memory_learners(memory_scores& scores_) : scores(scores_) {}
    QStringList listed;
    bool refuse_writes = false;

    learner_load read() override;
    const QStringList& names() const override { return shown; }
    add_outcome add(const QString& name) override;
    bool remove(int index) override;
    bool remove_all() override;

private:
    memory_scores& scores;
    QStringList shown;
};

class memory_settings : public settings_repository {
public:
    // the settings record's four fields; none: no record yet
    struct saved_settings {
        QString folder, face;
        bool bold = false, italic = false;
    };
    std::optional<saved_settings> file;
    std::optional<bool> seiseki_siyou, yomitori_switch;
    bool refuse_writes = false;
    int writes = 0;

    file_error read(mkanji2& st) override;
    file_error write(const mkanji2& st, const QString& folder_value) override;
    void read_switch(mkanji2& st) override { st.seiseki_siyou = seiseki_siyou.value_or(false); }
    bool write_switch(const mkanji2& st) override;
    bool yomitori(bool when_absent) override { return yomitori_switch.value_or(when_absent); }
    void set_yomitori(bool on) override { yomitori_switch = on; }
};

class memory_answers : public answer_repository {
public:
    // whose answers, as memory_scores names the records
    std::map<QString, std::vector<answer_row>> kept;
    int drills = 0;

    std::vector<answer_row> read(const mkanji2& st) override;
    save_outcome record(const mkanji2& st, const std::vector<drill_outcome>& answers, const QDateTime& now) override;
    std::vector<learner_answers> read_class(const QStringList& names, bool with_shared) override;
    std::vector<missed_list> class_missed(const class_summary& lines) override;
};

class memory_records : public records {
public:
    memory_scores score_rows;
    memory_learners learner_list{score_rows};
    memory_settings saved;
    memory_answers answer_rows;

    memory_records() { score_rows.roll = &learner_list.listed; }
    memory_records(const memory_records&) = delete;
    memory_records& operator=(const memory_records&) = delete;

    score_repository& scores() override { return score_rows; }
    learner_repository& learners() override { return learner_list; }
    settings_repository& settings() override { return saved; }
    answer_repository& answers() override { return answer_rows; }
};
