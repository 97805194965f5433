// Accuracy of the writing drill's second opinion and order check on synthetic
// handwriting of the fourth-grade kanji, and the time one check takes.
//   bench_reading PROGRAM_FOLDER [WRITINGS_PER_KANJI] [--pairs] [--hand=F] [--straight] [--misses] [--seed=N]
// --pairs lists the look-alikes taken for the target; --hand=F deforms F times
// as much as the ordinary child's hand; --straight writes with the first
// benchmark's hand (straight strokes from start to end) instead of the curved
// one; --misses lists the faults named wrongly; --seed=N draws other writings
// (bench/README.md gives the default seed's figures).
#include "bench/synthetic_hand.h"
#include "bench/table.h"
#include "core/problem_set.h"
#include "platform/zinnia_handwriting.h"
#include "writing/yomitori.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <random>

namespace {

// grade of every kanji of kanjidic with a G1..G4 field (EUC-JP)
QMap<QString, int> grades_from_kanjidic(const QString& path)
{
    // A file that can't be opened gives an empty map. The grade lists are then empty too, and only
    // the hand-written pairs and the two-kanji answers of the sample sets still get tested.
    QMap<QString, int> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray raw = f.readAll();
    // The searches below run on the raw EUC-JP bytes. In that encoding each byte of a kanji or
    // kana has its high bit set, so a space, a newline or " G" can't match inside one; only the
    // kanji itself has to be converted.
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    for (const QByteArray& line : raw.split('\n')) {
        const int sp = line.indexOf(' ');
        if (sp <= 0 || line.startsWith('#')) continue;
        const int g = line.indexOf(" G");
        // The digit sits at g + 2, so the line must hold at least g + 3 bytes: with g = 10, a line
        // of 13 bytes just reaches it at index 12.
        if (g < 0 || g + 3 > line.size()) continue;
        const char digit = line[g + 2];
        // The digit must end its field. "G4" before a space or at the end of the line passes;
        // "G10" is refused because a 0 follows the 1, and "G8" because 8 is above 4.
        if (digit < '1' || digit > '4' || (g + 3 < line.size() && line[g + 3] != ' ')) continue;
        // Sixteen bytes are ample for one kanji, which takes three or four in UTF-8. Anything
        // longer makes iconv fail, and the line is skipped.
        QByteArray in = line.left(sp), outb(16, '\0');
        char* ip = in.data();
        char* op = outb.data();
        size_t il = size_t(in.size()), ol = size_t(outb.size());
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) continue;
        // iconv lowers ol by what it wrote, so the length is the difference: a three-byte kanji
        // leaves 13 of 16, and 3 bytes are read back.
        out.insert(QString::fromUtf8(outb.constData(), int(outb.size() - int(ol))), digit - '0');
    }
    iconv_close(cd);
    return out;
}

// Counts tries and hits. Whether a hit is good depends on the figure: for the right kanji it is an
// acceptance wanted, for a look-alike it is an error.
struct rate {
    int hit = 0, n = 0;
    void add(bool h) { hit += h; ++n; }
    // With no tries the rate is 0, not a division by zero. Such a row meets a "<=" goal and misses
    // a ">=" one, so read n beside the verdict.
    double pct() const { return n ? 100.0 * hit / n : 0; }
};

// An empty goal marks a figure that is only reported: no verdict is printed and met has no effect.
void row(const char* name, const rate& r, const char* goal, bool met)
{
    std::printf("%-64s %6d %7.1f %%   %-10s %s\n", name, r.n, r.pct(), goal, goal[0] ? (met ? "ok" : "MISSED") : "");
}

// the pad of the writing drill on a 1920 x 1080 screen (the layout's height
// sets its scale there: 500 x 380 design units at 1062/650)
const QSizeF pad(817, 621);

// Draws a square box for one character. The side is 0.65 to 0.85 of the pad's height, about 404 to
// 528 of 621, and the centre moves by up to 40 sideways and 20 up or down. At the extremes the box
// still lies within the pad.
QRectF one_box(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1, 1);
    const double side = pad.height() * (0.75 + 0.1 * u(rng));
    return QRectF(pad.width() / 2 - side / 2 + 40 * u(rng), pad.height() / 2 - side / 2 + 20 * u(rng), side, side);
}

// two characters side by side with an uneven gap
std::pair<QRectF, QRectF> two_boxes(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1, 1);
    // The side is 0.36 to 0.44 of the pad's width, about 294 to 359 of 817. The gap is 0.02 to
    // 0.18 of that side, so it is never zero and the two boxes don't overlap.
    const double side = pad.width() * (0.40 + 0.04 * u(rng));
    const double gap = side * (0.10 + 0.08 * u(rng));
    // The centring counts two equal sides, though the second box may turn out up to a tenth larger
    // or smaller; the pair is then slightly off centre.
    const double left = (pad.width() - 2 * side - gap) / 2 + 15 * u(rng);
    const double top = (pad.height() - side) / 2;
    const QRectF a(left, top + 20 * u(rng), side, side);
    const double side2 = side * (1 + 0.1 * u(rng));
    // QRectF::right() is left plus width, without the one-less of the integer QRect, so the gap is
    // exact. Each box gets its own shift in height.
    return {a, QRectF(a.right() + gap, top + 20 * u(rng), side2, side2)};
}

// Puts all strokes of b after those of a, as when the first character is finished before the
// second is begun. The order of the strokes in an ink is the order of writing, so the arguments
// can't be exchanged.
kakijun::ink joined(kakijun::ink a, const kakijun::ink& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_reading PROGRAM_FOLDER [WRITINGS_PER_KANJI] [--pairs] [--hand=F] [--straight] [--misses] [--seed=N]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The count is positional and options are read from the third argument on, so a count must
    // come before any option. Zero or a word that is no number becomes 1.
    const int per = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    bool list_pairs = false, straight = false, list_misses = false;
    double rough = 1.0;
    unsigned seed = 20261220;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0) list_pairs = true;
        if (std::strcmp(argv[i], "--straight") == 0) straight = true;
        if (std::strcmp(argv[i], "--misses") == 0) list_misses = true;
        if (std::strncmp(argv[i], "--seed=", 7) == 0) seed = unsigned(std::strtoul(argv[i] + 7, nullptr, 10));
        if (std::strncmp(argv[i], "--hand=", 7) == 0) rough = std::atof(argv[i] + 7);
    }
    zinnia_handwriting reader({}, {}, folder);
    QElapsedTimer load;
    load.start();
    // The clock started after the constructor, so the loading time covers these two calls. A
    // machine without the data ends with 0, as nothing was measured and nothing failed.
    if (!reader.installed() || !reader.ready()) {
        std::printf("recognizer or stroke data not installed: nothing measured\n");
        return 0;
    }
    const double load_ms = double(load.nsecsElapsed()) / 1e6;
    const QMap<QString, int> grades = grades_from_kanjidic(QStringLiteral("/usr/share/edict/kanjidic"));
    QStringList g4, g14;
    // QMap walks its keys in sorted order, so the lists come out the same on each run, which a
    // repeatable seed needs. Kanji without model strokes are left out here, and the loops below
    // rely on that when they dereference strokes_of.
    for (auto it = grades.begin(); it != grades.end(); ++it) {
        if (!reader.strokes_of(it.key())) continue;
        g14 << it.key();
        if (it.value() == 4) g4 << it.key();
    }
    // One generator serves all the sections in turn. An extra draw anywhere, or sections put in
    // another order, changes the writings that follow, and figures for the same seed can no longer
    // be compared.
    std::mt19937 rng(seed);
    const synthetic::hand child = synthetic::scaled(straight ? synthetic::straight_hand : synthetic::curved_hand, rough);

    // 1. plain recognizer on straight, undeformed strokes
    rate top1, top5;
    for (const QString& k : g4) {
        // One writing per kanji here, whatever the count on the command line.
        const kakijun::ink ink = synthetic::write(*reader.strokes_of(k), QRectF(0, 0, 256, 256), synthetic::steady, rng);
        const auto guesses = reader.read(kakijun::in_square(ink, 256), QSizeF(256, 256), 5);
        // No guess at all counts as a miss, so n stays the number of kanji.
        top1.add(!guesses.empty() && guesses[0].text == k);
        bool in5 = false;
        for (const auto& g : guesses) in5 |= g.text == k;
        top5.add(in5);
    }

    // 2. the right kanji in the right order, deformed; 3. the same with a fault
    rate right, blamed, swapped, reversed, missing, close_swapped, short_reversed;
    // Each fault is counted twice on the same ink: once through yomitori::judge, once through
    // check_order alone. The gap between the two rows shows what the recognizer's part changes.
    rate alone_blamed, alone_swapped, alone_close, alone_reversed, alone_short;  // the order check without the recognizer
    rate right_plain_top1;
    std::vector<double> own_right;  // distance of right writing to its own model
    QStringList misses;
    // The length is the straight distance from start to end as a share of the 256 box, so a bent
    // stroke counts as shorter than its path. A stroke from x = 50 to x = 101 at one height gives
    // 51/256, just under 0.2.
    const auto length_of = [](const kakijun::ref_stroke& s) {
        return std::hypot(s.to.x() - s.from.x(), s.to.y() - s.from.y()) / 256;
    };
    // two strokes within 15° of each other whose middles lie at most 40/256 apart
    const auto close_parallel = [&](const kakijun::reference& m) {
        std::vector<std::pair<size_t, size_t>> out;
        for (size_t a = 0; a < m.size(); ++a)
            for (size_t b = a + 1; b < m.size(); ++b) {
                const QPointF da = m[a].to - m[a].from, db = m[b].to - m[b].from;
                const double la = std::hypot(da.x(), da.y()), lb = std::hypot(db.x(), db.y());
                // Strokes under 51.2 units are passed over. Their direction says little, and a
                // length of zero would spoil the division below.
                if (la < 0.2 * 256 || lb < 0.2 * 256) continue;
                // The absolute value lets strokes drawn in opposite directions count as parallel
                // too.
                const double cosine = std::abs(da.x() * db.x() + da.y() * db.y()) / (la * lb);
                // Half the difference of the summed ends is the distance between the middles. Two
                // level strokes of the same extent at heights 100 and 130 give 30 and form a pair;
                // at 100 and 145 they give 45 and don't.
                const QPointF mid = (m[a].from + m[a].to - m[b].from - m[b].to) / 2;
                if (cosine > std::cos(15 * M_PI / 180) && std::hypot(mid.x(), mid.y()) <= 40) out.push_back({a, b});
            }
        return out;
    };
    // The tests count strokes from 0 and order_check counts from 1. Both the kind and the stroke
    // must agree: the right fault named at the wrong stroke is a miss.
    const auto named = [](const kakijun::order_check& c, kakijun::fault kind, size_t stroke) {
        return c.kind == kind && c.stroke == int(stroke) + 1;
    };
    const auto rank_of = [](const QString& k, const std::vector<kakijun::candidate>& gs) {
        for (size_t i = 0; i < gs.size(); ++i)
            if (gs[i].text == k) return int(i);
        return -1;
    };
    // a writing not read: the target's rank as written and in the model's
    // order, and its distance to the model
    const auto note_miss = [&](const QString& k, const char* what, size_t a, size_t b, const yomitori::finding& f,
                               const kakijun::ink& ink) {
        // Leaves before the extra readings when no list is wanted. Nothing in here draws from the
        // generator, so asking for the list doesn't alter the rates.
        if (!list_misses) return;
        // Indexed by the number of the fault, so these names must stay in the order of the values
        // of kakijun::fault.
        static const char* kinds[] = {"none", "missing", "extra", "order", "reversed"};
        QString why;
        if (!f.read) {
            const kakijun::reference& m = *reader.strokes_of(k);
            const auto as_written = reader.read(kakijun::in_square(ink, 256), QSizeF(256, 256), 10);
            // The same strokes put in the model's order. A good rank here beside a poor one as
            // written means that the order, not the shape, kept the kanji from being read. A rank
            // of -1 means not among the ten guesses.
            const auto in_order = reader.read(kakijun::in_square(kakijun::in_model_order(ink, m), 256), QSizeF(256, 256), 10);
            why = QStringLiteral(" (not read: r%1, in order r%2, d %3)").arg(rank_of(k, as_written)).arg(rank_of(k, in_order))
                      .arg(kakijun::shape_distance(ink, m), 0, 'f', 3);
        }
        // The positions a and b are counted from 0 and get 1 added; fault.stroke already counts
        // from 1. Each arg call fills the lowest place still open, so the calls must keep this
        // order.
        misses << QStringLiteral("%1 %2 %3/%4: %5 %6%7").arg(k, QString::fromLatin1(what)).arg(a + 1).arg(b + 1)
                      .arg(QString::fromLatin1(kinds[int(f.fault.kind)])).arg(f.fault.stroke).arg(why);
    };
    for (const QString& k : g4) {
        const kakijun::reference& m = *reader.strokes_of(k);
        const auto pairs = close_parallel(m);
        for (int w = 0; w < per; ++w) {
            const QRectF box = one_box(rng);
            // All the faults below are made on copies of this one writing, so they differ from the
            // correct one by the fault alone.
            const kakijun::ink ink = synthetic::write(m, box, child, rng);
            const yomitori::finding f = yomitori::judge(reader, ink, k);
            right.add(f.read);
            own_right.push_back(kakijun::shape_distance(ink, m));
            // Only accepted writings count here, so n can be smaller than in the row for the right
            // kanji.
            if (f.read) blamed.add(!f.order.isEmpty());
            if (f.read && !f.order.isEmpty()) note_miss(k, "right", 0, 0, f, ink);
            alone_blamed.add(kakijun::check_order(ink, m).kind != kakijun::fault::none);
            const auto g = reader.read(kakijun::in_square(ink, 256), QSizeF(256, 256), 1);
            right_plain_top1.add(!g.empty() && g[0].text == k);
            // Expects a to be the earlier stroke, as the first place out of order is the one to be
            // named. With the second and fifth strokes exchanged (a = 1, b = 4), the answer must
            // be an order fault at stroke 2.
            const auto swap_test = [&](size_t a, size_t b, rate& judged, rate& alone, const char* what) {
                kakijun::ink sw = ink;
                std::swap(sw[a], sw[b]);
                const yomitori::finding fs = yomitori::judge(reader, sw, k);
                judged.add(named(fs.fault, kakijun::fault::order, a));
                if (!named(fs.fault, kakijun::fault::order, a)) note_miss(k, what, a, b, fs, sw);
                alone.add(named(kakijun::check_order(sw, m), kakijun::fault::order, a));
            };
            if (m.size() >= 2) {
                std::uniform_int_distribution<size_t> pick(0, m.size() - 1);
                size_t a = pick(rng), b = pick(rng);
                while (b == a) b = pick(rng);
                // Puts the earlier stroke first for swap_test. The close pairs need no such step,
                // since they are collected with a below b.
                if (a > b) std::swap(a, b);
                swap_test(a, b, swapped, alone_swapped, "swap");
            }
            if (!pairs.empty()) {
                std::uniform_int_distribution<size_t> pick(0, pairs.size() - 1);
                const auto [a, b] = pairs[pick(rng)];
                swap_test(a, b, close_swapped, alone_close, "close swap");
            }
            // Picks a stroke whose length is at least shortest and below longest, and turns it
            // round. The long test's limit of 2 is above the box's diagonal of about 1.41, so it
            // shuts nothing out; a length of exactly 0.2 belongs to the long class.
            const auto reverse_test = [&](double shortest, double longest, rate& judged, rate& alone, const char* what) {
                std::vector<size_t> directed;
                for (size_t i = 0; i < m.size(); ++i)
                    if (length_of(m[i]) >= shortest && length_of(m[i]) < longest) directed.push_back(i);
                // A kanji without a stroke of this length adds no try, so n differs between the
                // long and the short row.
                if (directed.empty()) return;
                std::uniform_int_distribution<size_t> pick(0, directed.size() - 1);
                const size_t r = directed[pick(rng)];
                kakijun::ink rv = ink;
                // Only the points are turned round. The stroke keeps its place in the order and
                // its shape, so the direction is the single fault.
                std::reverse(rv[r].begin(), rv[r].end());
                const yomitori::finding fr = yomitori::judge(reader, rv, k);
                judged.add(named(fr.fault, kakijun::fault::reversed, r));
                if (!named(fr.fault, kakijun::fault::reversed, r)) note_miss(k, what, r, r, fr, rv);
                alone.add(named(kakijun::check_order(rv, m), kakijun::fault::reversed, r));
            };
            // a stroke long enough to have a direction; and a short one
            reverse_test(0.2, 2, reversed, alone_reversed, "reversed");
            reverse_test(0.1, 0.2, short_reversed, alone_short, "short reversed");
            // From three strokes on, so that at least two are left to judge.
            if (m.size() >= 3) {
                std::uniform_int_distribution<size_t> pick(0, m.size() - 1);
                const size_t r = pick(rng);
                kakijun::ink ms = ink;
                ms.erase(ms.begin() + long(r));
                const yomitori::finding fm = yomitori::judge(reader, ms, k);
                // The number expected is the lost stroke's place in the model, not in the
                // shortened ink: with r = 2 the third stroke is gone and 3 must be named.
                missing.add(fm.fault.kind == kakijun::fault::missing && fm.fault.stroke == int(r) + 1);
            }
        }
    }

    // 4. a wrong kanji: look-alikes among grades 1-4, and random other grade-4 kanji
    QSet<QString> seen;
    std::vector<std::pair<QString, QString>> alike;
    const auto add_pair = [&](const QString& a, const QString& b) {
        if (a == b || !reader.strokes_of(a) || !reader.strokes_of(b)) return;
        if (seen.contains(a + b)) return;
        // Both orders are noted, so a pair met again the other way round, as 未末 and 末未 in the list
        // below, is tested once. Each pair is written both ways later in any case.
        seen.insert(a + b);
        seen.insert(b + a);
        alike.push_back({a, b});
    };
    // pairs a child confuses, by hand
    const char16_t* hand_pairs[] = {u"未末", u"土士", u"人入", u"大犬", u"大太", u"犬太", u"日目", u"日白", u"目自",
                                    u"王玉", u"右石", u"天夫", u"牛午", u"貝見", u"木本", u"田由", u"刀力", u"八人",
                                    u"鳥島", u"問間", u"待持", u"晴清", u"材村", u"千干", u"今令", u"左右", u"矢失",
                                    u"氏民", u"官館", u"低底", u"積績", u"側測", u"径経", u"管官", u"票標", u"候侯",
                                    u"末未", u"折析", u"辺近", u"位泣", u"季李", u"衣表", u"札礼", u"兵丘", u"貨貸",
                                    u"議義", u"輪論", u"清静", u"成城", u"栄営"};
    for (const char16_t* p : hand_pairs) {
        const QString s = QString::fromUtf16(p);
        add_pair(s.mid(0, 1), s.mid(1, 1));
    }
    // and every pair whose model strokes lie close, one of them grade 4
    for (const QString& a : g4)
        for (const QString& b : g14) {
            const auto& ma = *reader.strokes_of(a);
            const auto& mb = *reader.strokes_of(b);
            // A difference of more than one stroke rules the pair out before the costlier distance
            // is worked out.
            if (a == b || std::abs(int(ma.size()) - int(mb.size())) > 1) continue;
            // The model of a is turned into an ink of two-point strokes, so shape_distance can
            // compare it with the model of b as if a had been written with straight lines.
            kakijun::ink as_ink;
            for (const auto& s : ma) as_ink.push_back({s.from, s.to});
            if (kakijun::shape_distance(as_ink, mb) < 0.25) add_pair(a, b);
        }
    rate wrong_alike, wrong_random;
    QStringList accepted_pairs;
    for (const auto& [a, b] : alike) {
        // Each pair is tried in both directions, with one kanji asked for and the other written,
        // since one may be taken for the other but not the reverse.
        for (const auto& [target, written] : {std::pair{a, b}, std::pair{b, a}}) {
            for (int w = 0; w < per; ++w) {
                const kakijun::ink ink = synthetic::write(*reader.strokes_of(written), one_box(rng), child, rng);
                const bool acc = yomitori::judge(reader, ink, target).read;
                wrong_alike.add(acc);
                // Gathered for --pairs. The rank and both distances show whether the recognizer or
                // the shape favoured the target; a first distance below the second means the
                // writing lay nearer to the wrong model.
                if (acc) {
                    // why: the target's rank among the guesses and the distances
                    const auto part = kakijun::in_square(ink, 256);
                    const auto gs = reader.read(part, QSizeF(256, 256), 10);
                    int rank = -1;
                    for (size_t i = 0; i < gs.size(); ++i)
                        if (gs[i].text == target) rank = int(i);
                    const double dt = kakijun::shape_distance(ink, *reader.strokes_of(target));
                    const double dw = kakijun::shape_distance(ink, *reader.strokes_of(written));
                    accepted_pairs << QStringLiteral("%1→%2(r%3 %4/%5 top:%6)").arg(written, target).arg(rank)
                        .arg(dt, 0, 'f', 3).arg(dw, 0, 'f', 3).arg(gs.empty() ? QString() : gs[0].text);
                }
            }
        }
    }
    for (const QString& target : g4) {
        std::uniform_int_distribution<int> pick(0, int(g4.size()) - 1);
        for (int w = 0; w < per; ++w) {
            // Drawn again while it equals the target, because accepting the target itself would be
            // right and not an error.
            QString written = g4[pick(rng)];
            while (written == target) written = g4[pick(rng)];
            const kakijun::ink ink = synthetic::write(*reader.strokes_of(written), one_box(rng), child, rng);
            wrong_random.add(yomitori::judge(reader, ink, target).read);
        }
    }

    // 5. the two-kanji answers of the sample sets
    QStringList twos;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.ka4")}, QDir::Files)) {
        mkanji2 st;
        st.kakimode = true;
        // A set that can't be loaded is passed over without a message; the number of answers found
        // is printed in the heading.
        if (load_for_drill(st, folder, name) != file_error::none) continue;
        // mondai_su is the index of the last problem, not their number, so the loop includes it;
        // the second test stops at ten problems.
        for (int i = 0; i <= st.mondai_su && i < 10; ++i) {
            const auto cs = kakijun::characters_of(st.problems[size_t(i)].kotae);
            // Both characters need model strokes, as they are written from them. An answer found
            // in several sets is taken once, so that it doesn't weigh more than the others.
            if (cs.size() == 2 && reader.strokes_of(cs[0]) && reader.strokes_of(cs[1]) &&
                !twos.contains(st.problems[size_t(i)].kotae))
                twos << st.problems[size_t(i)].kotae;
        }
    }
    rate two_right, two_blamed;
    std::vector<double> ms;
    for (const QString& t : twos) {
        const auto cs = kakijun::characters_of(t);
        // Ten times the writings given per kanji: 30 for each answer with the default of 3.
        for (int w = 0; w < per * 10; ++w) {
            const auto [ba, bb] = two_boxes(rng);
            const kakijun::ink ink = joined(synthetic::write(*reader.strokes_of(cs[0]), ba, child, rng),
                                            synthetic::write(*reader.strokes_of(cs[1]), bb, child, rng));
            // Started after the ink is made, so the time is that of judge alone, whether or not it
            // accepts.
            QElapsedTimer timer;
            timer.start();
            const yomitori::finding f = yomitori::judge(reader, ink, t);
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            two_right.add(f.read);
            if (f.read) two_blamed.add(!f.order.isEmpty());
            if (f.read && !f.order.isEmpty() && list_misses) {
                // Splits the ink again with the models' stroke counts. If the sizes listed differ
                // from those counts, the blame may come from a stroke given to the wrong character
                // and not from the order check.
                const auto parts = kakijun::split_characters(ink, 2, {int(reader.strokes_of(cs[0])->size()),
                                                                      int(reader.strokes_of(cs[1])->size())});
                misses << QStringLiteral("%1 right: %2 (%3+%4 strokes)").arg(t, f.order).arg(parts[0].size()).arg(parts[1].size());
            }
        }
    }

    // The casts fit the sizes to %lld, as Qt's size type is not the same in each major version.
    std::printf("synthetic handwriting (%s hand): %lld grade-4 kanji (kanjidic G4), %d writings each, seed %u, "
                "deformation x%.1f; %zu look-alike pairs; %lld two-kanji answers of the sample sets\n",
                straight ? "straight" : "curved", static_cast<long long>(g4.size()), per, seed, rough, alike.size(),
                static_cast<long long>(twos.size()));
    std::printf("loading the recognizer's model and the model strokes: %.0f ms\n", load_ms);
    std::printf("%-64s %6s %9s   %-10s\n", "figure", "n", "rate", "goal");
    row("plain recognizer, straight strokes: right kanji first", top1, "", true);
    row("plain recognizer, straight strokes: among the first five", top5, "", true);
    row("plain recognizer, deformed strokes: right kanji first", right_plain_top1, "", true);
    // The goal's text and the test beside it are separate, so a changed limit must be changed in
    // both.
    row("second opinion accepts the right kanji (deformed, in order)", right, ">= 95 %", right.pct() >= 95);
    row("second opinion accepts a look-alike kanji (both ways)", wrong_alike, "<= 2 %", wrong_alike.pct() <= 2);
    row("second opinion accepts a random other grade-4 kanji", wrong_random, "<= 2 %", wrong_random.pct() <= 2);
    row("two strokes swapped: the first of them named", swapped, ">= 92 %", swapped.pct() >= 92);
    row("two close parallel strokes swapped: the first named", close_swapped, ">= 92 %", close_swapped.pct() >= 92);
    row("one stroke (>= 0.2 box) reversed: that stroke named", reversed, ">= 95 %", reversed.pct() >= 95);
    row("one short stroke (0.1-0.2 box) reversed: that stroke named", short_reversed, "", true);
    row("one stroke left out: that stroke named", missing, "", true);
    // A blame on a correct writing is the error counted here, so the goal is an upper limit.
    row("correct order blamed (among accepted)", blamed, "<= 1 %", blamed.pct() <= 1);
    row("order check alone: two strokes swapped, first named", alone_swapped, "", true);
    row("order check alone: close parallel swapped, first named", alone_close, "", true);
    row("order check alone: one stroke reversed, named", alone_reversed, "", true);
    row("order check alone: one short stroke reversed, named", alone_short, "", true);
    row("order check alone: correct writing blamed", alone_blamed, "", true);
    row("two-kanji answers: both characters accepted", two_right, ">= 95 %", two_right.pct() >= 95);
    row("two-kanji answers: correct order blamed (among accepted)", two_blamed, "<= 1 %", two_blamed.pct() <= 1);
    bench::print_header();
    // Without a two-kanji answer in the folder there are no times, and the row is left out.
    if (!ms.empty()) bench::print_ms("reading and checking a two-kanji answer (817x621 pad)", ms, 30.0);
    if (list_pairs)
        std::printf("distance of right writing to its model: median %.3f, p90 %.3f, p95 %.3f, p99 %.3f, max %.3f\n",
                    bench::median(own_right), bench::quantile(own_right, 0.9), bench::quantile(own_right, 0.95),
                    bench::quantile(own_right, 0.99), bench::quantile(own_right, 1.0));
    if (list_pairs) std::printf("accepted look-alikes: %s\n", qPrintable(accepted_pairs.join(u' ')));
    if (list_misses) std::printf("faults named wrongly: %s\n", qPrintable(misses.join(QStringLiteral("; "))));
    // Ends with 0 even when a goal was missed; the verdict stands only in the printed rows.
    return 0;
}
