#pragma once
// The readings of kanji from the machine's dictionaries: the word converter
// (libkakasi) for a whole word, the kanji dictionary for each kanji. Both are
// opened on first use; a machine without them has no helps.
#include "core/reading_help.h"

#include <QHash>
#include <QString>

struct word_dictionary {
    virtual ~word_dictionary() = default;
    // Cheap: whether either dictionary is on the machine (nothing is loaded).
    virtual bool available() const = 0;
    // Loads what is there, once; later calls return at once.
    virtual void load() = 0;
    // The whole word's reading in hiragana, empty when unknown.
    virtual QString word_reading(const QString& word) = 0;
    virtual std::optional<kanji_info> kanji(QChar c) = 0;
};

class system_word_dictionary : public word_dictionary {
public:
    explicit system_word_dictionary(QString kanji_file = QStringLiteral("/usr/share/edict/kanjidic"),
                                    QString converter_library = QStringLiteral("libkakasi.so.2"));
    ~system_word_dictionary() override;
    bool available() const override;
    void load() override;
    QString word_reading(const QString& word) override;
    std::optional<kanji_info> kanji(QChar c) override;

private:
    using do_fn = char* (*)(char*);
    using free_fn = int (*)(char*);
    QString kanji_file, converter_library;
    bool loaded = false;
    QHash<QChar, kanji_info> kanji_table;
    void* converter = nullptr;
    do_fn convert = nullptr;
    free_fn release = nullptr;
};
