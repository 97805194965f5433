#pragma once
// Beneath the editor's own controls: the readings of the answer, a one-click
// position and length, a preview of the problem as each drill shows it, and a
// note on kanji the pupils have not learnt yet.
#include "core/reading_help.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct word_dictionary;

class problem_helps : public QWidget {
    Q_OBJECT
public:
    static constexpr int panel_height = 138;

    problem_helps(QWidget* parent, word_dictionary& words, QPlainTextEdit* sentence, QLineEdit* answer,
                  QLineEdit* position, QLineEdit* length);

    // Writes the suggested position and length into their boxes (or says why not).
    void fill_target();

private:
    void refresh();
    QString readings_text(const QString& answer, bool as_links);
    void answer_edited();
    void sentence_edited();
    void auto_fill();
    void reading_chosen(const QString& kana);
    QList<reading_candidate> readings();
    kanji_lookup lookup();

    word_dictionary& words;
    QPlainTextEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLabel* readings_label = nullptr;
    QPushButton* fill_button = nullptr;
    QLabel* preview_reading = nullptr;
    QLabel* preview_writing = nullptr;
    QLabel* note_label = nullptr;
    // what the helps last wrote into the number boxes: while they still hold
    // it, a changed answer may move it; once the teacher types there, never
    QString filled_position, filled_length;
    QString not_found_note;
};
