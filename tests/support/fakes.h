#pragma once
// Stand-ins for the machine: they record what the program showed or played and
// answer from a script.
#include "screens/program.h"
#include "platform/handwriting.h"
#include "support/memory_records.h"

#include <QDialog>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <random>

struct shown_message {
    QString text;
    QString title;
    buttons kind;
};

struct fake_prompts : prompts {
    std::vector<shown_message> shown;
    // Answers for yes/no questions, in turn. A question with none left fails the
    // test (and answers no, so nothing goes on).
    std::deque<answer> script;
    ~fake_prompts() override;  // answers left over: a question the test expected never came
    answer message(QWidget*, const QString& text, const QString& title, buttons kind) override;
    QStringList texts() const;
};

struct fake_dialogs : dialogs {
    // each left empty: behaves as cancel
    std::optional<font_choice> font_answer;
    std::optional<QColor> color_answer;
    QString open_answer;
    QString save_answer;
    // what the program asked for
    int font_calls = 0, color_calls = 0, open_calls = 0, save_calls = 0;
    font_choice last_font_preset;
    QString last_start_folder, last_filter, last_default_ext;

    font_choice choose_font(QWidget*, const font_choice& preset) override;
    std::optional<QColor> choose_color(QWidget*, const QColor& initial) override;
    QString open_file(QWidget*, const QString& start_folder, const QString& filter) override;
    QString save_file(QWidget*, const QString& start_folder, const QString& filter,
                      const QString& default_ext) override;
};

struct fake_sound : sound {
    QStringList played;  // file names without folder
    void play(const QString& path) override;
};

struct fake_display : display {
    QRect rect{0, 0, 1024, 768};
    QMargins margins;  // a window manager's frame; none by default
    QRect geometry() const override { return rect; }
    QMargins frame(QWidget*) const override { return margins; }
};

// Scripted numbers first, then a seeded generator.
struct fake_chance : chance {
    std::deque<float> script;
    std::mt19937 engine{12345};
    float next() override;
};

struct fake_calendar : calendar {
    QDate day{2026, 12, 20};
    QDate today() const override { return day; }
};

// A recognizer that reads what its script says, with models given by the test.
struct fake_handwriting : handwriting {
    bool present = true;
    int prepared = 0, reads = 0;
    QHash<QString, kakijun::reference> models;
    // the guesses for each character read, in turn; none left: no guess
    std::deque<std::vector<kakijun::candidate>> script;
    std::vector<kakijun::ink> seen;  // what was handed over to be read

    bool installed() const override { return present; }
    void prepare() override { ++prepared; }
    bool ready() override { return present; }
    std::vector<kakijun::candidate> read(const kakijun::ink& strokes, QSizeF, int) override;
    const kakijun::reference* strokes_of(const QString& c) override;
};

struct fake_navigator : navigator {
    QStringList calls;
    std::function<void(QWidget*)> on_learners, on_grade_table, on_folder_chooser, on_line_width;
    void open_cover() override { calls << "cover"; }
    void open_drill(drill_kind kind) override { calls << (kind == drill_kind::writing ? "writing" : "reading"); }
    void open_score() override { calls << "score"; }
    void open_editor() override { calls << "editor"; }
    void run_learners(QWidget* p) override { calls << "learners"; if (on_learners) on_learners(p); }
    void run_grade_table(QWidget* p) override { calls << "grade_table"; if (on_grade_table) on_grade_table(p); }
    void run_folder_chooser(QWidget* p) override { calls << "folder_chooser"; if (on_folder_chooser) on_folder_chooser(p); }
    void run_line_width(QWidget* p) override { calls << "line_width"; if (on_line_width) on_line_width(p); }
    // none given: the score screen has no table to show
    std::function<std::unique_ptr<QDialog>(QWidget*, score_book&)> on_score_table;
    std::unique_ptr<QDialog> load_score_table(QWidget* p, score_book& r) override
    {
        calls << "score_table";
        return on_score_table ? on_score_table(p, r) : nullptr;
    }
    void end_run() override { calls << "end"; }
};

// A whole program on fakes, in a fresh temporary program folder. Its records
// are the folder's files unless the test keeps them in memory.
struct test_program {
    QTemporaryDir dir;
    mkanji2 st;
    fake_prompts ask;
    fake_dialogs dlg;
    fake_sound snd;
    fake_display screen;
    fake_chance rnd;
    fake_calendar clock;
    fake_navigator nav;
    program app;

    memory_records memory;

    test_program();
    // the screens' records in `memory` from now on, not in the folder's files
    void keep_in_memory();
    QString folder() const { return dir.path(); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Copies a fixture from tests/data (or a bundled sample with "samples/...") into the program folder.
    void add_fixture(const QString& source_relative, const QString& as = QString());
    void write_bytes(const QString& name, const QByteArray& bytes);
    QByteArray read_bytes(const QString& name) const;
};

// Bytes in code page 932 from UTF-8 text, for fixtures written in a test.
QByteArray sjis(const QString& text);

QString source_path(const QString& relative);
// A file's whole contents; empty when it cannot be read.
QByteArray bytes_of(const QString& path);
// Everything below a folder: each regular file with its bytes, each link with
// its target, anything else (a folder, a FIFO) unopened.
QMap<QString, QByteArray> folder_tree(const QString& root);
