#pragma once
// The records as the program keeps them: code page 932 files in its folder
// (score files, k4siyou.dat, yomisettei.dat) and the per-user settings store,
// with the shared folder's rules (each change under the file's lock, on the
// file read again, with what others left pending; links refused).
#include "learners.h"
#include "records.h"

class file_scores : public score_repository {
public:
    explicit file_scores(QString program_folder) : folder(std::move(program_folder)) {}
    // minnade.dat, or "k4" + namae + ".dat" (an empty record where the name is no file of ours)
    std::unique_ptr<score_book> open(const mkanji2& st) override;
    class_summary class_lines() override { return ::class_lines(folder); }
    void read_records(class_summary& lines) override { read_class_records(folder, lines); }
    std::vector<score_row> rows_of(const learner_summary& line) override
    {
        return read_record_file(folder, line.file).rows;
    }

private:
    QString folder;
};

class file_learners : public learner_repository {
public:
    explicit file_learners(QString program_folder) : folder(std::move(program_folder)) {}
    learner_load read() override { return store.read(folder); }
    const QStringList& names() const override { return store.names(); }
    add_outcome add(const QString& name) override { return store.add(folder, name); }
    bool remove(int index) override { return store.remove(folder, index); }
    bool remove_all() override { return store.remove_all(folder); }

private:
    QString folder;
    learner_store store;
};

class file_settings : public settings_repository {
public:
    explicit file_settings(QString program_folder) : folder(std::move(program_folder)) {}
    file_error read(mkanji2& st) override;
    file_error write(const mkanji2& st, const QString& folder_value) override;
    void read_switch(mkanji2& st) override;
    bool write_switch(const mkanji2& st) override;
    bool yomitori(bool when_absent) override;
    void set_yomitori(bool on) override;

private:
    QString folder;
};

// "k4" + name + ".kot" and minnade.kot beside the score files
class file_answers : public answer_repository {
public:
    explicit file_answers(QString program_folder) : folder(std::move(program_folder)) {}
    std::vector<answer_row> read(const mkanji2& st) override;
    save_outcome record(const mkanji2& st, const std::vector<drill_outcome>& answers, const QDateTime& now) override;
    std::vector<learner_answers> read_class(const QStringList& names, bool with_shared) override;
    std::vector<missed_list> class_missed(const class_summary& lines) override
    {
        return read_class_missed(folder, lines);
    }

private:
    QString folder;
};

class file_records : public records {
public:
    explicit file_records(const QString& program_folder)
        : score_files(program_folder), learner_files(program_folder), settings_files(program_folder),
          answer_files(program_folder)
    {
    }
    score_repository& scores() override { return score_files; }
    learner_repository& learners() override { return learner_files; }
    settings_repository& settings() override { return settings_files; }
    answer_repository& answers() override { return answer_files; }

private:
    file_scores score_files;
    file_learners learner_files;
    file_settings settings_files;
    file_answers answer_files;
};
