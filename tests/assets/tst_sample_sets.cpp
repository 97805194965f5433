// The year's sample sets: every fourth-grade kanji is practised somewhere, each
// reading is one a pupil is taught, and each set runs in both drills.
#include "core/problem_set.h"
#include "reading/frmkanjiy1.h"
#include "support/fakes.h"
#include "support/test_main.h"
#include "writing/frmshosha.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <iconv.h>

namespace {

// Where this file is absent, read_dictionary returns an empty table and the tests that need it
// skip instead of failing.
const QString dictionary = QStringLiteral("/usr/share/edict/kanjidic");

// Gives bare file names sorted by name, so callers put the folder in front themselves.
QStringList year_sets()
{
    return QDir(source_path("assets/samples"))
        .entryList({QStringLiteral("4年かんじ*.ka4")}, QDir::Files, QDir::Name);
}

// Returns an empty string when iconv has no such conversion. The dictionary then comes out empty
// too, and its tests skip.
QString from_euc_jp(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == iconv_t(-1)) return {};
    // Two-byte characters grow to at most three bytes in UTF-8, so double the size is enough. The
    // room matters: a full buffer would also make iconv fail, and the loop below would then drop
    // good bytes.
    QByteArray out(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t in_left = size_t(bytes.size());
    char* o = out.data();
    size_t out_left = size_t(out.size());
    // iconv moves both pointers and both counts as it goes, so after an error the next call
    // resumes where it stopped.
    while (in_left > 0 && iconv(cd, &in, &in_left, &o, &out_left) == size_t(-1)) {
        ++in;  // a byte the table does not know: skip it, the entries we read are plain
        --in_left;
    }
    iconv_close(cd);
    // out_left is the unused tail of the buffer. Cutting it off keeps the zero padding out of the
    // text.
    out.truncate(out.size() - int(out_left));
    return QString::fromUtf8(out);
}

QString to_hiragana(QString s)
{
    // The two kana blocks lie 0x60 apart in the same order: カ (U+30AB) becomes か (U+304B). Other
    // characters pass unchanged.
    for (QChar& c : s)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6) c = QChar(c.unicode() - 0x60);
    return s;
}

struct kanji_entry {
    // Stays 0 when the entry has no G field.
    int grade = 0;
    QSet<QString> readings;  // on readings in hiragana, kun readings without their okurigana
};

QHash<QChar, kanji_entry> read_dictionary()
{
    QFile f(dictionary);
    QHash<QChar, kanji_entry> all;
    if (!f.open(QIODevice::ReadOnly)) return all;
    for (const QString& line : from_euc_jp(f.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList items = line.split(u' ', Qt::SkipEmptyParts);
        kanji_entry e;
        for (const QString& item : items.mid(1)) {
            if (item.startsWith(u'{')) break;  // the English glosses follow
            // G4 gives grade 4. The digit test keeps other items that begin with G from being read
            // as a grade.
            if (item.size() >= 2 && item[0] == u'G' && item[1].isDigit()) e.grade = item.mid(1).toInt();
            QString r = item;
            // The hyphen marks a prefix or suffix and the dot starts the okurigana, so -あ.げる is
            // stored as あ.
            r.remove(u'-');
            const QString stem = r.section(u'.', 0, 0);
            // The range spans hiragana and katakana, which leaves out the code fields made of
            // Latin letters and digits.
            if (!stem.isEmpty() && stem[0].unicode() >= 0x3041 && stem[0].unicode() <= 0x30F6)
                e.readings.insert(to_hiragana(stem));
        }
        all.insert(items[0][0], e);
    }
    return all;
}

// The sounds a reading takes inside a word: a first syllable voiced (はな + たば),
// a last つ, ち, く or き doubled (けつ + か = けっか).
QSet<QString> as_first(const QString& r)
{
    // The plain reading always stays in the set, since the change of sound is possible but not
    // certain: けつ gives けつ and けっ.
    QSet<QString> out{r};
    if (r.endsWith(u'つ') || r.endsWith(u'ち') || r.endsWith(u'く') || r.endsWith(u'き'))
        out.insert(r.left(r.size() - 1) + u'っ');
    return out;
}

QSet<QString> as_second(const QString& r)
{
    static const QString plain = QStringLiteral("かきくけこさしすせそたちつてとはひふへほ");
    static const QString voiced = QStringLiteral("がぎぐげござじずぜぞだぢづでどばびぶべぼ");
    static const QString half = QStringLiteral("ぱぴぷぺぽ");
    QSet<QString> out{r};
    // The three strings run in parallel, with the は row starting at index 15. はな therefore gives
    // はな, ばな and ぱな, while かみ gives only かみ and がみ. The reading must not be empty.
    const int i = plain.indexOf(r[0]);
    if (i >= 0) out.insert(voiced[i] + r.mid(1));
    if (i >= 15) out.insert(half[i - 15] + r.mid(1));
    return out;
}

}  // namespace

// The first two tests check the sets against the dictionary and skip without it. The last runs
// once for each row its _data slot adds, so a failure names the set.
class tst_sample_sets : public QObject {
    Q_OBJECT
private slots:
    void every_fourth_grade_kanji_is_practised();
    void readings_are_the_taught_ones();
    void each_set_runs_in_both_drills_data();
    void each_set_runs_in_both_drills();
};

void tst_sample_sets::every_fourth_grade_kanji_is_practised()
{
    const auto dict = read_dictionary();
    if (dict.isEmpty()) QSKIP("the kanji dictionary (package kanjidic) is not installed");
    QSet<QChar> practised;
    for (const QString& set : year_sets()) {
        // A fresh program for each set, so nothing from the set before can make this one pass.
        test_program t;
        QCOMPARE(load_for_editor(t.st, source_path("assets/samples/" + set)), file_error::none);
        // Nine goes with ten problems, indexes 0 to 9, which the loop below reads.
        QCOMPARE(t.st.mondai_su, int16_t(9));
        for (int i = 0; i < 10; ++i)
            for (QChar c : t.st.problems[i].kotae) practised.insert(c);
    }
    QStringList missing;
    int fourth = 0;
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        if (it->grade != 4) continue;
        ++fourth;
        if (!practised.contains(it.key())) missing << QString(it.key());
    }
    // Checks the dictionary itself first: with another grade list, an empty `missing` would prove
    // nothing.
    QCOMPARE(fourth, 202);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QString())));
}

void tst_sample_sets::readings_are_the_taught_ones()
{
    const auto dict = read_dictionary();
    if (dict.isEmpty()) QSKIP("the kanji dictionary (package kanjidic) is not installed");
    // words read as a whole, not kanji by kanji
    const QSet<QString> whole_word_readings{QStringLiteral("景色"), QStringLiteral("博士")};
    QStringList wrong;
    for (const QString& set : year_sets()) {
        test_program t;
        QCOMPARE(load_for_editor(t.st, source_path("assets/samples/" + set)), file_error::none);
        for (int i = 0; i < 10; ++i) {
            const QString& answer = t.st.problems[i].kotae;
            // iti counts from 1, mid from 0: iti 3 with mojisu 2 takes the characters at indexes 2
            // and 3.
            const QString target = t.st.problems[i].mondai.mid(t.st.problems[i].iti - 1, t.st.problems[i].mojisu);
            // Done before the whole-word exception, so those words must still be made of known
            // kanji.
            for (QChar c : answer)
                if (!dict.contains(c)) wrong << answer + ": not in the dictionary";
            if (whole_word_readings.contains(answer)) continue;
            bool ok = false;
            if (answer.size() == 1) {
                // A kanji standing alone must match a reading exactly, with no change of sound. An
                // unknown one yields an empty entry and so fails.
                ok = dict.value(answer[0]).readings.contains(target);
            } else {
                // Tries each split of the target into a form of the first reading and a form of
                // the second. For けっか, けつ supplies けっ and the remaining か must be a form of a
                // reading of the second kanji.
                for (const QString& a : dict.value(answer[0]).readings)
                    for (const QString& x : as_first(a))
                        for (const QString& b : dict.value(answer[1]).readings)
                            ok = ok || (target.startsWith(x) && as_second(b).contains(target.mid(x.size())));
            }
            // Collected rather than failed at once, so one run lists every bad reading.
            if (!ok) wrong << QStringLiteral("%1 %2 %3").arg(set, t.st.problems[i].mondai, answer);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void tst_sample_sets::each_set_runs_in_both_drills_data()
{
    QTest::addColumn<QString>("set");
    const QStringList sets = year_sets();
    // Keeps a wrong folder or name pattern from passing unnoticed with few rows or none.
    QVERIFY(sets.size() >= 18);
    for (const QString& s : sets) QTest::newRow(qPrintable(s)) << s;
}

void tst_sample_sets::each_set_runs_in_both_drills()
{
    QFETCH(QString, set);
    const QString folder = source_path("assets/samples");
    {
        test_program t;
        // The mode is set before the load, and naiyou is then expected to begin with the word for
        // that mode.
        t.st.kakimode = false;
        QCOMPARE(load_for_drill(t.st, folder, set), file_error::none);
        // Dropping four characters removes the .ka4 ending.
        QCOMPARE(t.st.naiyou, QStringLiteral("よむ,") + set.left(set.size() - 4));
        frmkanjiy1 f(t.app);
        f.Form_Load();
        // the first question is on screen with its kanji in place and no complaint
        QVERIFY2(t.ask.shown.empty(), qPrintable(t.ask.texts().join(u'|')));
        // The drill has its own order, so the problem on screen is looked up here and not assumed
        // to be number 0.
        const int q = f.order()[0];
        QVERIFY(t.st.problems[q].hyoji.contains(t.st.problems[q].kanji));
    }
    {
        // A second program, so the writing drill starts without anything the reading drill left
        // behind.
        test_program t;
        t.st.kakimode = true;
        QCOMPARE(load_for_drill(t.st, folder, set), file_error::none);
        QCOMPARE(t.st.naiyou, QStringLiteral("かく,") + set.left(set.size() - 4));
        frmshosha f(t.app);
        f.Form_Load();
        QVERIFY2(t.ask.shown.empty(), qPrintable(t.ask.texts().join(u'|')));
        // the target's kana are highlighted over the sentence
        const int q = f.order()[0];
        // Found by object name, so renaming the label in the form gives null here, which the next
        // check catches.
        auto* kana = f.findChild<QLabel*>(QStringLiteral("lblkana"));
        // isHidden looks at the label's own state, so it works even when the form itself is not on
        // screen, where isVisible would be false.
        QVERIFY(kana && !kana->isHidden());
        QCOMPARE(kana->text(), t.st.problems[q].mondai.mid(t.st.problems[q].iti - 1, t.st.problems[q].mojisu));
    }
}

FUDEMARU_TEST_MAIN(tst_sample_sets)
#include "tst_sample_sets.moc"
