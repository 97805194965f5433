// The editor's helps: the readings of the answer, the suggested position and
// length, the preview and the grade note; and an editor without them.
#include "core/problem_set.h"
#include "core/reading_help.h"
#include "editor/frmmondai.h"
#include "platform/word_dictionary.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/test_main.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A dictionary of a few kanji, in the machine dictionary's own line format.
struct small_dictionary : word_dictionary {
    QHash<QChar, kanji_info> table;
    QHash<QString, QString> words;
    // Lets a test make available() report no dictionary while both tables stay filled, so only the
    // answer to available() differs.
    bool there = true;
    small_dictionary()
    {
        // The entries go through parse_kanji_line, so every editor test with the helps relies on
        // the parser too. Katakana words become on readings, hiragana ones kun readings split at
        // the dot, and G gives the grade. 鬱 has no G field, so its grade is 0.
        for (const char* line : {
                 "花 3256 U82b1 G1 カ ケ はな {flower}",
                 "束 422B U675f G4 ソク たば つか つか.ねる {bundle}",
                 "焼 3E46 U713c G4 ショウ や.く や.き や.ける {bake}",
                 "差 3A39 U5dee G4 サ さ.す さ.し {distinction}",
                 "鬱 5F5D U9b31 S29 ウツ うっ.する ふさ.ぐ {gloom}",
                 "議 3544 U8b70 G4 ギ {deliberation}",
                 "海 3324 U6d77 G2 カイ うみ {sea}",
                 "願 346A U9858 G4 ガン ねが.う -ねがい T1 ら {petition}",
             }) {
            const auto e = parse_kanji_line(QString::fromUtf8(line));
            // An entry the parser rejects is skipped silently. A slip in the list above shows up
            // later as a kanji without readings, not as a failure here.
            if (e) table.insert(e->first, e->second);
        }
        // Only these two words have a whole-word reading; value() gives an empty string for others
        // such as 願, and the readings test counts on that for its row without one.
        words.insert(QStringLiteral("花束"), QStringLiteral("はなたば"));
        words.insert(QStringLiteral("海"), QStringLiteral("うみ"));
    }
    bool available() const override { return there; }
    void load() override {}
    QString word_reading(const QString& w) override { return words.value(w); }
    // Gives a copy of the entry, or nullopt for a character outside the table, so callers hold no
    // reference into the hash.
    std::optional<kanji_info> kanji(QChar c) override
    {
        const auto it = table.constFind(c);
        return it == table.constEnd() ? std::nullopt : std::optional<kanji_info>(*it);
    }
};

// One instance, created on the first call, serves all the tests that ask for the real
// dictionaries.
system_word_dictionary& machine_dictionary()
{
    static system_word_dictionary d;
    return d;
}

// Runs the suggestion without a form: the answer's whole-word reading and the readings of its
// single kanji become the candidates, and suggest_target looks for them in the sentence. An empty
// result means no candidate was found.
std::optional<target_span> suggest_with(word_dictionary& d, const QString& sentence, const QString& answer)
{
    return suggest_target(sentence,
                          answer_readings(answer, d.word_reading(answer), [&d](QChar c) { return d.kanji(c); }));
}

// A form ready for typing, with its own program state and dictionary. Members are destroyed in
// reverse order, so f goes before the words and the program it was built on; keep it declared
// last. t.app.words points into this object, so it must stay where it was built.
struct editor {
    test_program t;
    small_dictionary words;
    std::unique_ptr<frmmondai> f;
    explicit editor(bool with_helps = true)
    {
        // Has to come before the form is constructed, because the form adds its helps according to
        // the dictionary the app has at that time. With false the pointer is left as test_program
        // set it.
        if (with_helps) t.app.words = &words;
        f = std::make_unique<frmmondai>(t.app);
        f->Form_Load();
        f->show();
    }
    template <typename T>
    T* w(const char* name) const { return control<T>(f, name); }
    // as typed: the sentence box has the focus while its text changes
    void type_sentence(const QString& s)
    {
        auto* box = w<QPlainTextEdit>("Text1");
        box->setFocus();
        box->setPlainText(s);
    }
    // Replaces the whole answer in one edit: selectAll makes insert overwrite the old text.
    // setText would not do, since it emits textChanged but not textEdited, and the automatic fill
    // answers only to typing.
    void type_answer(const QString& a)
    {
        auto* box = w<QLineEdit>("Text2");
        box->setFocus();
        box->selectAll();
        box->insert(a);  // emits textEdited, as typing does
    }
    // Returned as text, so a test can tell an untouched, empty box from one that holds a number.
    QString position() const { return w<QLineEdit>("Text3")->text(); }
    QString length() const { return w<QLineEdit>("Text4")->text(); }
};

}  // namespace

// Qt Test runs the private slots as tests, and one ending in _data first fills the rows for the
// slot of the same name. Tests that use machine_dictionary() skip themselves where it is
// unavailable; the others bring their own readings and run anywhere.
class tst_problem_helps : public QObject {
    Q_OBJECT
private slots:
    void dictionary_lines_data();
    void dictionary_lines();
    void suggestions_from_the_machine_dictionaries_data();
    void suggestions_from_the_machine_dictionaries();
    void suggestions_match_the_sample_sets();
    void okurigana_in_its_conjugated_forms_data();
    void okurigana_in_its_conjugated_forms();
    void suggestions_on_verbs_and_adjectives_in_their_forms();
    void answer_fills_empty_boxes_and_follows_until_the_teacher_types();
    void reading_link_and_button_fill_or_say_why_not();
    void readings_tell_the_word_from_each_kanji_data();
    void readings_tell_the_word_from_each_kanji();
    void preview_shows_both_drills_and_red_when_it_does_not_fit();
    void kanji_not_yet_taught_are_named();
    void without_dictionaries_the_editor_is_unchanged();
};

void tst_problem_helps::dictionary_lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("kanji");
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QStringList>("kun");  // stem|okurigana
    QTest::addColumn<int>("grade");
    // ひと- loses its hyphen and has no okurigana, hence "ひと|" with nothing after the bar; ひと.つ
    // splits at the dot. かず follows T1 and must not appear at all.
    QTest::newRow("kun with okurigana, name readings dropped")
        << QStringLiteral("一 306C U4e00 G1 イチ イツ ひと- ひと.つ T1 かず {one}") << QStringLiteral("一")
        << QStringList{"いち", "いつ"} << QStringList{"ひと|", "ひと|つ"} << 1;
    QTest::newRow("suffix mark and no grade")
        << QStringLiteral("鬱 5F5D U9b31 ウツ -うっ.する {gloom}") << QStringLiteral("鬱") << QStringList{"うつ"}
        << QStringList{"うっ|する"} << 0;
    // An empty kanji column means that the parser must return nothing for the line.
    QTest::newRow("comment") << QStringLiteral("# kanjidic") << QString() << QStringList() << QStringList() << 0;
    // a damaged line: the readings stop at most_readings of each kind
    QString many = QStringLiteral("木 G1");
    QStringList on, kun;
    // The number keeps the readings distinct although the kana repeat every 40 steps: i = 0 gives
    // ア0 and あ0, i = 40 gives ア40 and あ40. The line ends up with 3000 on and 3000 kun readings.
    for (int i = 0; i < 3000; ++i) {
        const QString a = QChar(u'ア' + i % 40) + QString::number(i), b = QChar(u'あ' + i % 40) + QString::number(i);
        many += u' ' + a + u' ' + b;
        // The expected lists take the first most_readings of each kind, so the parser must keep
        // the earliest ones, in order, and count on and kun separately.
        if (i < most_readings) {
            on << to_hiragana(a);
            kun << b + u'|';
        }
    }
    QTest::newRow("thousands of readings") << many << QStringLiteral("木") << on << kun << 1;
}

void tst_problem_helps::dictionary_lines()
{
    QFETCH(QString, line);
    QFETCH(QString, kanji);
    QFETCH(QStringList, on);
    QFETCH(QStringList, kun);
    QFETCH(int, grade);
    const auto e = parse_kanji_line(line);
    QCOMPARE(bool(e), !kanji.isEmpty());
    // Rows that expect nothing are finished here; going on would dereference an empty optional.
    if (!e) return;
    QCOMPARE(QString(e->first), kanji);
    QCOMPARE(e->second.on, on);
    // Each kun reading is a list of stem and okurigana. Joining them with a bar gives plain
    // strings that compare with the column and read well in a failure message.
    QStringList k;
    for (const QStringList& x : e->second.kun) k << x.join(u'|');
    QCOMPARE(k, kun);
    QCOMPARE(e->second.grade, grade);
}

void tst_problem_helps::suggestions_from_the_machine_dictionaries_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("answer");
    // Position of the answer's first kana, counted from 1, with its length in mojisu. A 0 means
    // that no suggestion may be made.
    QTest::addColumn<int>("iti");
    QTest::addColumn<int>("mojisu");
    QTest::newRow("voiced second kanji") << "はなたばをもらう" << "花束" << 1 << 4;
    QTest::newRow("small tsu") << "がっこうへいく" << "学校" << 1 << 4;
    QTest::newRow("small tsu mid-sentence") << "しあいのけっか" << "結果" << 5 << 3;
    QTest::newRow("word reading") << "ついたちにあう" << "一日" << 1 << 4;
    QTest::newRow("kanji by kanji") << "いちにちじゅうあそぶ" << "一日" << 1 << 4;
    // かさをさす has さ at 2 and at 4. The reading さ.す fits only where す follows, so 4 must win over the
    // earlier match.
    QTest::newRow("okurigana decides") << "かさをさす" << "差" << 4 << 1;
    QTest::newRow("verb stem") << "たまごをやく" << "焼" << 5 << 1;
    // Katakana in the sentence has to match readings held in hiragana, with position and length
    // unchanged.
    QTest::newRow("katakana sentence") << "ハナタバをもらう" << "花束" << 1 << 4;
    QTest::newRow("reading absent") << "あおいそら" << "花" << 0 << 0;
    // The kanji stands for ねが alone, so the length is 2; taking the noun ねがい as a whole would give
    // 3 and swallow the okurigana い.
    QTest::newRow("nominal form over the word's reading") << "ねがいがかなう" << "願" << 1 << 2;
    // The entry はたら.く must be recognised in はたらいて, where く has turned into い before て.
    QTest::newRow("godan sound change") << "みせではたらいて" << "働" << 4 << 3;
    QTest::newRow("ichidan past") << "ながさをくらべた" << "比" << 5 << 2;
}

void tst_problem_helps::suggestions_from_the_machine_dictionaries()
{
    QFETCH(QString, sentence);
    QFETCH(QString, answer);
    QFETCH(int, iti);
    QFETCH(int, mojisu);
    auto& d = machine_dictionary();
    // The packages belong to the machine, not to the program, so their absence skips the test
    // instead of failing it.
    if (!d.available()) QSKIP("no kanji dictionary on this machine (packages kanjidic, libkakasi2)");
    const auto got = suggest_with(d, sentence, answer);
    if (iti == 0) {
        QVERIFY(!got);
        return;
    }
    QVERIFY(got);
    QCOMPARE(got->iti, iti);
    QCOMPARE(got->mojisu, mojisu);
}

void tst_problem_helps::suggestions_match_the_sample_sets()
{
    auto& d = machine_dictionary();
    if (!d.available()) QSKIP("no kanji dictionary on this machine (packages kanjidic, libkakasi2)");
    int problems = 0, right = 0;
    QStringList misses;
    QDirIterator it(source_path("assets/samples"), {"*.ka4"}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        // A fresh program for each file, so that no problem of the previous set is left over and
        // counted again.
        test_program t;
        QCOMPARE(load_for_editor(t.st, path), file_error::none);
        // mondai_su is the index of the last problem, not the count: at 0 there is still one
        // problem to check, hence <=.
        for (int i = 0; i <= t.st.mondai_su; ++i) {
            ++problems;
            const auto got = suggest_with(d, t.st.problems[i].mondai, t.st.problems[i].kotae);
            if (got && got->iti == t.st.problems[i].iti && got->mojisu == t.st.problems[i].mojisu)
                ++right;
            else
                misses << t.st.problems[i].mondai + u' ' + t.st.problems[i].kotae;
        }
    }
    // Printed on success as well, so a slow loss of accuracy above the threshold can be noticed in
    // the log.
    qInfo("suggested position and length right for %d of %d problems; misses: %s", right, problems,
          qPrintable(misses.join(u',')));
    // Without this floor an empty or moved samples folder would pass, because the ratio below
    // holds for 0 of 0.
    QVERIFY(problems >= 200);
    // Kept in integers: of 200 problems 190 must be right. Both position and length have to match
    // for a problem to count.
    QVERIFY2(right * 100 >= problems * 95, qPrintable(misses.join(u',')));
}

void tst_problem_helps::okurigana_in_its_conjugated_forms_data()
{
    // kun readings as the dictionary gives them (stem.okurigana), the sentence,
    // and where the stem must be found (0: nowhere with its okurigana)
    QTest::addColumn<QString>("kun");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<int>("iti");
    QTest::newRow("godan dictionary form") << "ねが.う" << "ゆめをねがう" << 4;
    QTest::newRow("godan nominal") << "ねが.う" << "ねがいがかなう" << 1;
    QTest::newRow("godan te form") << "ねが.う" << "へいわをねがって" << 5;
    QTest::newRow("godan negative") << "ねが.う" << "だれもねがわない" << 4;
    QTest::newRow("godan ku, i before te") << "はたら.く" << "はたらいて" << 1;
    QTest::newRow("godan mu, n before da") << "よ.む" << "ほんをよんだ" << 4;
    QTest::newRow("godan su, shi before te") << "はな.す" << "はなしてね" << 1;
    QTest::newRow("godan ru after a") << "か.わる" << "かたちがかわった" << 5;
    QTest::newRow("godan potential") << "ねが.う" << "ねがえり" << 1;
    // さ is not in the row that う changes through, so ねが followed by さ is not a form of ねが.う.
    QTest::newRow("godan wrong row") << "ねが.う" << "ねがさ" << 0;
    QTest::newRow("ichidan dictionary form") << "くら.べる" << "せをくらべる" << 3;
    QTest::newRow("ichidan past") << "くら.べる" << "くらべた" << 1;
    QTest::newRow("ichidan te") << "くら.べる" << "ふたりをくらべて" << 5;
    QTest::newRow("ichidan negative") << "くら.べる" << "くらべない" << 1;
    QTest::newRow("ichidan stem as a noun") << "しら.べる" << "しらべ" << 1;
    QTest::newRow("ichidan, other kana") << "くら.べる" << "くらしがよい" << 0;
    QTest::newRow("ichidan after the stem") << "か.りる" << "かさをかりた" << 4;
    // The り of か.りる stays in its forms, so か followed by わ does not count. In しらべ above, the べ
    // that has to stay is there.
    QTest::newRow("ichidan bare stem is no form") << "か.りる" << "かわ" << 0;
    // After an e-row stem る may belong to either verb class, and the dictionary entry does not say
    // which. かえって is a godan form, so both sets of endings have to be accepted.
    QTest::newRow("e-row stem, godan or ichidan") << "かえ.る" << "いえにかえって" << 4;
    QTest::newRow("adjective") << "ふか.い" << "うみがふかい" << 4;
    QTest::newRow("adjective ku") << "ふか.い" << "ふかくほる" << 1;
    QTest::newRow("adjective past") << "うつく.しい" << "うつくしかった" << 1;
    QTest::newRow("adjective noun") << "ふか.い" << "ふかさ" << 1;
    // Only the final い of しい changes; the し before it must be present, and うつくい lacks it.
    QTest::newRow("adjective needs its fixed kana") << "うつく.しい" << "うつくい" << 0;
    QTest::newRow("na adjective as written") << "しず.か" << "しずかなよる" << 1;
}

void tst_problem_helps::okurigana_in_its_conjugated_forms()
{
    QFETCH(QString, kun);
    QFETCH(QString, sentence);
    QFETCH(int, iti);
    const QStringList parts = kun.split(u'.');
    // A candidate is the reading, its okurigana and a flag that marks a whole-word reading, which
    // is false for this stem.
    const reading_candidate stem{parts[0], parts[1], false};
    // A rejected stem is proved by a rival: the sentence's last kana is offered as a word reading.
    // For ねがさ the rival さ must win at 3, while an accepted ねが would give 1. The last kana may
    // occur only once in such a row, or the expected position would be wrong.
    if (iti == 0) {
        // not one of its forms: a one-kana word reading elsewhere beats the longer stem
        const auto other = suggest_target(sentence, {stem, {sentence.right(1), QString(), true}});
        QVERIFY(other);
        QCOMPARE(other->iti, int(sentence.size()));
        return;
    }
    const auto got = suggest_target(sentence, {stem});
    QVERIFY(got);
    QCOMPARE(got->iti, iti);
    QCOMPARE(got->mojisu, int(parts[0].size()));
    // a longer whole-word reading standing there (ねがい) does not beat the okurigana
    const QString word = sentence.mid(iti - 1, parts[0].size() + 1);
    const auto over = suggest_target(sentence, {stem, {word, QString(), true}});
    QVERIFY(over);
    QCOMPARE(*over, *got);
}

void tst_problem_helps::suggestions_on_verbs_and_adjectives_in_their_forms()
{
    auto& d = machine_dictionary();
    if (!d.available()) QSKIP("no kanji dictionary on this machine (packages kanjidic, libkakasi2)");
    // Each line holds a sentence and its answer, parted by a space, with square brackets around
    // the kana the answer replaces. Lines that begin with # are skipped.
    QFile f(source_path("tests/data/okurigana_problems.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    int problems = 0, right = 0;
    QStringList misses;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) continue;
        const QStringList items = line.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(items.size(), 2);
        QString sentence = items[0];
        const int open = sentence.indexOf(u'['), close = sentence.indexOf(u']');
        QVERIFY2(open >= 0 && close > open, qPrintable(line));
        // The index of the opening bracket is the 0-based place its first kana takes once the
        // brackets are gone, so adding 1 gives the position counted from 1. かさを[さ]す has brackets
        // at 3 and 5, which makes position 4 and length 1.
        const target_span want{open + 1, int(close - open - 1)};
        sentence.remove(u'[').remove(u']');
        ++problems;
        const auto got = suggest_with(d, sentence, items[1]);
        if (got && *got == want)
            ++right;
        else
            misses << sentence + u' ' + items[1] +
                          (got ? QStringLiteral(" %1/%2").arg(got->iti).arg(got->mojisu) : QStringLiteral(" -"));
    }
    qInfo("okurigana table: position and length right for %d of %d problems (%.1f %%); misses: %s", right,
          problems, 100.0 * right / problems, qPrintable(misses.join(u',')));
    // Guards against a table cut short. At exactly 60 problems the 97 percent below asks for 59
    // right.
    QVERIFY(problems >= 60);
    QVERIFY2(right * 100 >= problems * 97, qPrintable(misses.join(u',')));
}

void tst_problem_helps::answer_fills_empty_boxes_and_follows_until_the_teacher_types()
{
    editor e;
    e.type_sentence(QStringLiteral("はなたばをもらう"));
    e.type_answer(QStringLiteral("花"));
    QCOMPARE(e.position(), QStringLiteral("1"));
    QCOMPARE(e.length(), QStringLiteral("2"));
    // the second kanji moves what the helps wrote
    e.type_answer(QStringLiteral("花束"));
    QCOMPARE(e.length(), QStringLiteral("4"));
    // once the teacher has typed a number, the helps leave the boxes alone
    e.w<QLineEdit>("Text4")->setText(QStringLiteral("3"));
    // 花 alone would suggest length 2, so the 3 that stays shows that the helps no longer write.
    e.type_answer(QStringLiteral("花"));
    QCOMPARE(e.position(), QStringLiteral("1"));
    QCOMPARE(e.length(), QStringLiteral("3"));
    // what is stored is what the boxes show
    e.f->cmdtugi_Click();
    QCOMPARE(e.t.st.problems[0].iti, int16_t(1));
    QCOMPARE(e.t.st.problems[0].mojisu, int16_t(3));
    QCOMPARE(e.t.st.problems[0].kotae, QStringLiteral("花"));
}

void tst_problem_helps::reading_link_and_button_fill_or_say_why_not()
{
    editor e;
    e.type_sentence(QStringLiteral("かさをさす"));
    e.w<QLineEdit>("Text2")->setText(QStringLiteral("差"));  // shown by the editor, not typed: no auto fill
    QVERIFY(e.position().isEmpty());
    auto* readings = e.w<QLabel>("readings_label");
    QVERIFY(readings->text().contains(QStringLiteral("href=\"さ\"")));
    // Emits the label's signal as a click on the link would, without having to find the link's
    // place in the drawn text.
    QMetaObject::invokeMethod(readings, "linkActivated", Q_ARG(QString, QStringLiteral("さ")));
    QCOMPARE(e.position(), QStringLiteral("2"));  // the first さ: the teacher chose that reading
    // The button weighs all the readings with their okurigana, while the link above looks for the
    // one chosen reading and takes its first place.
    QTest::mouseClick(e.w<QPushButton>("fill_button"), Qt::LeftButton);
    QCOMPARE(e.position(), QStringLiteral("4"));  // the one followed by its okurigana
    QCOMPARE(e.length(), QStringLiteral("1"));
    e.type_sentence(QStringLiteral("あおいそら"));
    QTest::mouseClick(e.w<QPushButton>("fill_button"), Qt::LeftButton);
    QVERIFY(e.w<QLabel>("note_label")->text().contains(QStringLiteral("見つかりません")));
    QCOMPARE(e.position(), QStringLiteral("4"));  // nothing was overwritten
}

void tst_problem_helps::readings_tell_the_word_from_each_kanji_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("links");
    // The word's reading comes first in 「」, then the kanji with kun before on. On readings are
    // shown in katakana, but their links carry hiragana: カイ links to かい. うみ is linked twice, once
    // as the word and once as the kanji's reading.
    QTest::newRow("one kanji") << "海" << "「うみ」 — 海: うみ・カイ" << QStringList{"うみ", "うみ", "かい"};
    // 束 has both つか and つか.ねる in the dictionary, yet つか is shown and linked once.
    QTest::newRow("two kanji") << "花束" << "「はなたば」 — 花: はな・カ・ケ　束: たば・つか・ソク"
                               << QStringList{"はなたば", "はな", "か", "け", "たば", "つか", "そく"};
    QTest::newRow("okurigana in brackets, no word reading") << "願" << "願: ねが(う)・ねがい・ガン"
                                                              << QStringList{"ねが", "ねがい", "がん"};
}

void tst_problem_helps::readings_tell_the_word_from_each_kanji()
{
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    QFETCH(QStringList, links);
    editor e;
    e.type_answer(answer);
    auto* label = e.w<QLabel>("readings_label");
    QTextDocument doc;
    // Passing the label's markup through a document leaves the text a user reads, so the
    // comparison does not depend on the tags.
    doc.setHtml(label->text());
    QCOMPARE(doc.toPlainText(), shown);
    // each link is a reading: the kanji themselves are never among them
    QStringList got;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto it = href.globalMatch(label->text()); it.hasNext();) got << it.next().captured(1);
    QCOMPARE(got, links);
    // what is drawn fits the strip: its ink ends short of the right edge and
    // leaves the button and the previews alone
    const QImage img = label->grab().toImage();
    // The bottom right pixel is taken as the background; the loop then finds the rightmost column
    // holding a pixel of another colour.
    const QRgb background = img.pixel(img.width() - 1, img.height() - 1);
    int right = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) != background) right = std::max(right, x);
    // If nothing were drawn, right would stay -1 and pass the margin check that follows.
    QVERIFY2(right > img.width() / 4, "the readings are drawn");
    QVERIFY2(right < img.width() - 4, qPrintable(QStringLiteral("ink up to %1 of %2").arg(right).arg(img.width())));
    QVERIFY(label->sizeHint().width() <= label->width());
    for (const char* other : {"fill_button", "preview_reading"})
        QVERIFY(!label->geometry().intersects(e.w<QWidget>(other)->geometry()));
}

void tst_problem_helps::preview_shows_both_drills_and_red_when_it_does_not_fit()
{
    editor e;
    e.type_sentence(QStringLiteral("たまごをやく"));
    e.type_answer(QStringLiteral("焼"));
    auto* reading = e.w<QLabel>("preview_reading");
    auto* writing = e.w<QLabel>("preview_writing");
    // The reading drill puts the kanji in place of the kana, the writing drill keeps the kana and
    // marks them. Here the suggestion is position 5 and length 1, the や.
    QCOMPARE(reading->text(), QStringLiteral("よみかた　たまごを焼く"));
    QVERIFY(writing->text().contains(QStringLiteral("たまごを<span style=\"color:#ff0000; background-color:#00ffff\">や</span>く")));
    QVERIFY(e.w<QLabel>("note_label")->text().isEmpty());
    e.w<QLineEdit>("Text3")->setText(QStringLiteral("６"));  // full-width digits count, as in the boxes
    // The sentence has six kana, so two from position 6 would end at 7, one past the end.
    e.w<QLineEdit>("Text4")->setText(QStringLiteral("２"));
    QVERIFY(reading->text().contains(QStringLiteral("#c00000")));
    QVERIFY(e.w<QLabel>("note_label")->text().contains(QStringLiteral("あいません")));
    // the preview never stands in the way of a save
    e.f->cmdtugi_Click();
    // The numbers are stored as typed, converted from full-width digits, although they do not fit
    // the sentence.
    QCOMPARE(e.t.st.problems[0].iti, int16_t(6));
    QCOMPARE(e.t.st.problems[0].mojisu, int16_t(2));
}

void tst_problem_helps::kanji_not_yet_taught_are_named()
{
    editor e;
    e.type_sentence(QStringLiteral("うつになる"));
    e.type_answer(QStringLiteral("鬱"));
    // 鬱 has grade 0 in the small dictionary, which counts as not taught rather than as below every
    // grade.
    QVERIFY(e.w<QLabel>("note_label")->text().contains(QStringLiteral("「鬱」は ４年生までに ならわない漢字です。")));
    e.type_answer(QStringLiteral("議"));
    // 議 is grade 4, the very year the note names, so the limit includes its own grade. Only this
    // wording must be missing; the note may hold something else.
    QVERIFY(!e.w<QLabel>("note_label")->text().contains(QStringLiteral("ならわない")));
}

void tst_problem_helps::without_dictionaries_the_editor_is_unchanged()
{
    editor plain(false);
    // The helps and their menu must not exist at all, not merely be hidden, since findChild finds
    // hidden widgets too.
    QVERIFY(!plain.f->findChild<QWidget*>("problem_helps"));
    QVERIFY(!plain.f->findChild<QMenu*>("help_menu"));
    QCOMPARE(plain.f->centralWidget()->size(), QSize(473, 233));
    plain.type_sentence(QStringLiteral("はなたばをもらう"));
    plain.type_answer(QStringLiteral("花束"));
    QVERIFY(plain.position().isEmpty());

    // The second case: a dictionary is set but reports itself unavailable. The form inside this
    // editor was built before that, so a new one is constructed once the flag and the pointer are
    // in place.
    editor absent(false);
    absent.words.there = false;
    absent.t.app.words = &absent.words;
    frmmondai f(absent.t.app);
    QVERIFY(!f.findChild<QWidget*>(QStringLiteral("problem_helps")));
    QCOMPARE(f.centralWidget()->size(), QSize(473, 233));

    // with them, the Part's own controls stay where they were
    editor helped;
    QCOMPARE(helped.w<QPushButton>("cmdhozon")->geometry(), plain.w<QPushButton>("cmdhozon")->geometry());
    QCOMPARE(helped.f->centralWidget()->width(), 473);
    // 233 is the height of the form without helps, so the strip starts below the old controls and
    // the window grows only downwards.
    QVERIFY(helped.w<QWidget>("problem_helps")->geometry().top() >= 233);
}

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
FUDEMARU_TEST_MAIN(tst_problem_helps)
#include "tst_problem_helps.moc"
