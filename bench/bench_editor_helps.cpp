// The editor's helps: the first opening of the dictionaries, then each keystroke
// in the answer box (readings, suggestion, preview) until its paint is done.
#include "editor/frmmondai.h"
#include "platform/fonts.h"
#include "platform/word_dictionary.h"
#include "support/fakes.h"

#include "table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    install_font_substitutes();
    const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    const bool header = !(argc > 3 && std::strcmp(argv[3], "--no-header") == 0);
    if (header) bench::print_header();

    std::vector<double> first, keys;
    for (int r = 0; r < std::max(1, reps / 10); ++r) {
        system_word_dictionary words;  // a fresh one: the first use opens the files again
        if (!words.available()) {
            std::printf("editor helps: no dictionaries on this machine (kanjidic, libkakasi2), not measured\n");
            return 0;
        }
        QElapsedTimer t;
        t.start();
        words.load();
        first.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    system_word_dictionary words;
    test_program tp;
    tp.app.words = &words;
    frmmondai f(tp.app);
    f.Form_Load();
    f.show();
    if (!QTest::qWaitForWindowExposed(&f)) std::fprintf(stderr, "the editor was not shown\n");
    auto* sentence = f.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* answer = f.findChild<QLineEdit*>(QStringLiteral("Text2"));
    sentence->setPlainText(QStringLiteral("はなたばをもらう"));
    words.load();
    const QStringList typed{QStringLiteral("花"), QStringLiteral("花束"), QStringLiteral("花")};
    for (int r = 0; r < reps * 4; ++r) {
        answer->setFocus();
        QElapsedTimer t;
        t.start();
        answer->setText(typed[r % typed.size()]);
        emit answer->textEdited(answer->text());
        f.repaint();  // the paint that shows the new readings and preview
        keys.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    bench::print_ms("editor helps: dictionaries first opened", first, 150.0);
    bench::print_ms("editor helps: keystroke in the answer box painted", keys, 5.0);
    return 0;
}
