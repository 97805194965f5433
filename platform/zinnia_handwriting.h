#pragma once
// The recognizer of Debian's tegaki-zinnia-japanese model, through the reader
// module beside the executable, and the model strokes of python3-kanjidraw,
// read where that package installs them.
#include "core/stroke_data.h"
#include "handwriting.h"

#include <QString>
#include <future>
#include <memory>
#include <mutex>

struct reader_module;

struct zinnia_handwriting : handwriting {
    // Empty paths take the installed ones (FUDEMARU_ZINNIA_MODEL and
    // FUDEMARU_STROKE_DATA, when set, name others).
    explicit zinnia_handwriting(QString model = {}, QString strokes = {}, QString module_folder = {});
    ~zinnia_handwriting() override;

    bool installed() const override;
    void prepare() override;
    bool ready() override;
    std::vector<kakijun::candidate> read(const kakijun::ink& strokes, QSizeF box, int best) override;
    std::vector<std::vector<kakijun::candidate>> read_each(const std::vector<kakijun::ink>& characters, QSizeF box,
                                                           int best) override;
    const kakijun::reference* strokes_of(const QString& character) override;

    // When the reader module found is of another version, its message (the
    // drill is then the plain one); empty otherwise.
    QString refusal() const;

    static QString default_model();
    static QString default_strokes();

private:
    struct loaded {
        std::unique_ptr<handwriting_engine> engine;
        stroke_data strokes;
    };
    static loaded load(QString model, QString strokes, reader_module* module);
    QString module_path() const;

    QString model_file, strokes_file, module_folder;
    // the module's object, when it opens at all (it needs libzinnia0): asked once
    mutable std::once_flag module_checked;
    mutable reader_module* maker = nullptr;
    mutable QString refused;
    std::mutex loading;  // ready() may be asked from more than one thread
    std::future<loaded> pending;
    loaded data;
    bool done = false;
};
