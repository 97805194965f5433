#include "reading_help.h"

#include <QSet>

namespace {

bool is_hiragana(QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x3096; }
bool is_katakana(QChar c) { return c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6; }
bool is_kanji(QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF; }

const QString plain_row = QStringLiteral("かきくけこさしすせそたちつてとはひふへほ");
const QString voiced_row = QStringLiteral("がぎぐげござじずぜぞだぢづでどばびぶべぼ");
const QString half_voiced_row = QStringLiteral("ぱぴぷぺぽ");

QStringList as_first_of_two(const QString& r)
{
    QStringList out{r};
    if (r.size() >= 2 && QStringLiteral("つちくき").contains(r.back())) out << r.left(r.size() - 1) + u'っ';
    return out;
}

QStringList as_second_of_two(const QString& r)
{
    QStringList out{r};
    const int i = plain_row.indexOf(r.front());
    if (i >= 0) out << voiced_row[i] + r.mid(1);
    if (i >= 15) out << half_voiced_row[i - 15] + r.mid(1);
    return out;
}

// the godan rows, in the order of their dictionary-form kana
const QString u_row = QStringLiteral("うくぐすつぬぶむる");
const QString a_row = QStringLiteral("わかがさたなばまら");
const QString i_row_godan = QStringLiteral("いきぎしちにびみり");
const QString e_row_godan = QStringLiteral("えけげせてねべめれ");
const QString o_row = QStringLiteral("おこごそとのぼもろ");
const QStringList onbin_row{QStringLiteral("っ"), QStringLiteral("いっ"), QStringLiteral("い"), QStringLiteral("し"),
                            QStringLiteral("っ"), QStringLiteral("ん"), QStringLiteral("ん"), QStringLiteral("ん"),
                            QStringLiteral("っ")};
// every kana of the i and e rows, for telling an ichidan verb's okurigana
const QString i_row = QStringLiteral("いきぎしじちぢにひびぴみりぃ");
const QString e_row = QStringLiteral("えけげせぜてでねへべぺめれぇ");

QStringList plain_readings(const kanji_info& k)
{
    QStringList out = k.on;
    for (const QStringList& kun : k.kun) out << kun.value(0);
    return out;
}

}  // namespace

QString to_hiragana(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (is_katakana(c)) c = QChar(c.unicode() - 0x60);
    return out;
}

QString to_katakana(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (is_hiragana(c)) c = QChar(c.unicode() + 0x60);
    return out;
}

std::optional<std::pair<QChar, kanji_info>> parse_kanji_line(const QString& line)
{
    if (line.isEmpty() || line.startsWith(u'#')) return std::nullopt;
    const QStringList items = line.split(u' ', Qt::SkipEmptyParts);
    if (items.isEmpty() || items[0].size() != 1 || !is_kanji(items[0][0])) return std::nullopt;
    kanji_info k;
    for (const QString& item : items.mid(1)) {
        if (item.startsWith(u'{')) break;  // the meanings in English follow
        if (item.size() >= 2 && item[0] == u'G' && item[1].isDigit()) {
            k.grade = item.mid(1).toInt();
            continue;
        }
        if (item.startsWith(u'T')) break;  // name readings follow: not taught
        QString r = item;
        r.remove(u'-');  // a prefix or suffix mark
        if (r.isEmpty()) continue;
        if (is_katakana(r[0])) {
            if (k.on.size() < most_readings) k.on << to_hiragana(r);
        } else if (is_hiragana(r[0]) && k.kun.size() < most_readings) {
            const int dot = r.indexOf(u'.');
            k.kun << QStringList{dot < 0 ? r : r.left(dot), dot < 0 ? QString() : r.mid(dot + 1)};
        }
    }
    return std::make_pair(items[0][0], k);
}

QList<reading_candidate> answer_readings(const QString& answer, const QString& word_reading,
                                         const kanji_lookup& lookup)
{
    QList<reading_candidate> out;
    QSet<QString> seen;
    auto add = [&](const QString& kana, const QString& okurigana, bool whole) {
        if (kana.isEmpty() || seen.contains(kana + u'|' + okurigana)) return;
        seen.insert(kana + u'|' + okurigana);
        out.push_back({kana, okurigana, whole});
    };
    const QString word = to_hiragana(word_reading);
    if (!word.isEmpty() && word != answer) add(word, QString(), true);
    if (answer.size() == 1) {
        if (const auto k = lookup(answer[0])) {
            for (const QStringList& kun : k->kun) add(kun.value(0), kun.value(1), false);
            for (const QString& on : k->on) add(on, QString(), false);
        }
    } else if (answer.size() == 2) {
        const auto a = lookup(answer[0]);
        const auto b = lookup(answer[1]);
        if (a && b)
            for (const QString& x : plain_readings(*a))
                for (const QString& xx : as_first_of_two(x))
                    for (const QString& y : plain_readings(*b))
                        for (const QString& yy : as_second_of_two(y)) add(xx + yy, QString(), false);
    }
    return out;
}

std::optional<target_span> find_reading(const QString& sentence, const QString& kana)
{
    if (kana.isEmpty()) return std::nullopt;
    const int i = to_hiragana(sentence).indexOf(to_hiragana(kana));
    if (i < 0) return std::nullopt;
    return target_span{i + 1, int(kana.size())};
}

// Whether what follows a kun reading's stem in the sentence is one of the
// forms of its okurigana (given in the dictionary form: ねが.う, くら.べる, ふか.い).
static bool okurigana_follows(const QString& okurigana, const QString& rest, const QString& stem)
{
    if (okurigana.isEmpty()) return false;
    const QString fixed = okurigana.left(okurigana.size() - 1);
    const QChar last = okurigana.back();
    if (!rest.startsWith(fixed)) return false;
    const QString after = rest.mid(fixed.size());
    const QChar next = after.isEmpty() ? QChar() : after.front();
    if (last == u'い') {
        // an adjective: ふかい, ふかく, ふかかった, ふかければ, ふかさ, ふかそう, ふかすぎる, ふかみ
        return !next.isNull() && QStringLiteral("いくかけさそすみ").contains(next);
    }
    const int u = u_row.indexOf(last);
    if (u < 0) return !next.isNull() && next == last;  // しず.か and the like: as written
    const QChar before = fixed.isEmpty() ? (stem.isEmpty() ? QChar() : stem.back()) : fixed.back();
    if (last == u'る' && !before.isNull() && (i_row.contains(before) || e_row.contains(before))) {
        // ichidan (くらべる, くらべた, くらべて, くらべない, くらべよう); the bare stem is a noun
        // (しらべ, おしえ) where the okurigana has a kana of its own to show it
        if (next.isNull()) return !fixed.isEmpty();
        if (QStringLiteral("なまたてるれよろさらずぬ").contains(next)) return true;
        if (!fixed.isEmpty()) return true;
        // かえる is ichidan or godan: go on to the godan forms
    }
    if (next.isNull()) return false;
    // godan: the five rows of its last kana and the sound change before て and た
    // (ねがう ねがい ねがって ねがわない, はたらく はたらいて, よむ よんで, はなす はなして)
    return next == a_row[u] || next == i_row_godan[u] || next == last || next == e_row_godan[u] || next == o_row[u] ||
           onbin_row[u].contains(next);
}

std::optional<target_span> suggest_target(const QString& sentence, const QList<reading_candidate>& readings)
{
    const QString s = to_hiragana(sentence);
    std::optional<target_span> best;
    int best_score = 0;
    for (const reading_candidate& r : readings) {
        if (r.kana.isEmpty()) continue;
        for (int i = s.indexOf(r.kana); i >= 0; i = s.indexOf(r.kana, i + 1)) {
            const bool own_okurigana = okurigana_follows(r.okurigana, s.mid(i + r.kana.size()), r.kana);
            // higher wins: a form of its okurigana follows, then the whole word's reading, then the longer
            // among the forms, the dictionary form itself: つみきを【つむ】 is the verb, つみき a noun
            const bool dictionary_form = own_okurigana && s.mid(i + r.kana.size()).startsWith(r.okurigana);
            const int score = (own_okurigana ? 4000 : 0) + (r.whole_word ? 2000 : 0) + int(r.kana.size()) * 10 +
                              (dictionary_form ? 5 : 0);
            if (!best || score > best_score) {
                best = target_span{i + 1, int(r.kana.size())};
                best_score = score;
            }
        }
    }
    return best;
}

QString not_yet_taught(const QString& answer, const kanji_lookup& lookup, int grade)
{
    QString out;
    for (QChar c : answer) {
        if (!is_kanji(c)) continue;
        const auto k = lookup(c);
        if (!k || k->grade == 0 || k->grade > grade) out += c;
    }
    return out;
}
