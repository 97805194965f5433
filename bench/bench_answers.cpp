// The answer record's costs and the review's benefit in a model.
//
//   bench_answers FOLDER [REPS]        the timings (FOLDER on the disk the program folder is on)
//   bench_answers --simulate [PUPILS [HALF_LIFE]]  simulated pupils: kanji known after 20 sessions,
//                                      review against sets in order (HALF_LIFE: days after the lessons, 4)
//
// The problems are the program's own sample sets (assets/samples/4年かんじ０１..１８),
// the fourth grade's 202 kanji and their stroke counts come from KANJIDIC
// (/usr/share/edict/kanjidic, EDRDG); only right and wrong come from the model.
#include "core/answer_record.h"
#include "core/problem_set.h"
#include "core/score_record.h"
#include "bare_replace.h"
#include "table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cmath>
#include <fcntl.h>
#include <iconv.h>
#include <map>
#include <unistd.h>
#include <random>

namespace {

template <class F>
double time_ms(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

struct set_problem {
    QString set_file;
    problem p;
};

std::vector<set_problem> sample_problems(const QString& samples)
{
    std::vector<set_problem> out;
    const QStringList sets = QDir(samples).entryList({QStringLiteral("4年かんじ*.ka4")}, QDir::Files, QDir::Name);
    for (const QString& name : sets) {
        mkanji2 st;
        if (load_for_editor(st, file_in(samples, name)) != file_error::none) continue;
        for (int i = 0; i <= st.mondai_su; ++i) {
            set_problem sp;
            sp.set_file = name;
            // the editor's load holds the kanji in kotae
            sp.p = st.problems[size_t(i)];
            sp.p.kanji = sp.p.kotae;
            out.push_back(sp);
        }
    }
    return out;
}

// A learner's record of `drills` drills of ten over the sample problems, marks at random.
std::vector<answer_drill> drills_of(const std::vector<set_problem>& problems, int drills, std::mt19937& rng,
                                    const QDateTime& start)
{
    std::vector<answer_drill> out;
    std::bernoulli_distribution right(0.75);
    for (int d = 0; d < drills; ++d) {
        answer_drill ad;
        ad.id = new_drill_id();
        ad.when = start.addSecs(qint64(d) * 3 * 3600);
        ad.kind = d % 3 == 2 ? drill_kind::writing : drill_kind::reading;
        const size_t set = size_t(d) % (problems.size() / 10);
        for (size_t k = 0; k < 10; ++k) {
            const set_problem& sp = problems[set * 10 + k];
            drill_outcome o{sp.set_file, sp.p, right(rng)};
            ad.answers.push_back(o);
        }
        out.push_back(std::move(ad));
    }
    return out;
}

int timings(const QString& folder, int reps, bool header, const std::vector<set_problem>& problems)
{
    std::mt19937 rng(20261221);
    const QDateTime start(QDate(2026, 9, 1), QTime(9, 0), Qt::UTC);
    const QString path = file_in(folder, QStringLiteral("k4bench_answers.kot"));
    // 199 drills in the record: the drill recorded makes it 2000 answers
    const std::vector<answer_drill> before = drills_of(problems, 199, rng, start);
    const QByteArray bytes = answer_file_bytes(before);
    std::vector<double> write, memory_write, floor, score, read, encode, rows_review, file_review;
    // the same in memory (a tmpfs, where a sync costs nothing): the program's own share
    const QString shm = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString memory_path = file_in(shm, QStringLiteral("k4bench_answers.kot"));
    const QByteArray bare = QFile::encodeName(file_in(folder, QStringLiteral("k4bench_bare.kot")));
    const QString score_path = file_in(folder, learner_score_file_name(QStringLiteral("bench_answers")));
    std::vector<score_row> ninety_nine;
    for (int i = 0; i < 99; ++i)
        ninety_nine.push_back({QStringLiteral("bench_answers"), QStringLiteral("26/12/20"), QStringLiteral("４年"),
                               QStringLiteral("よむ,4年かんじ０１"), QStringLiteral("80点")});
    mkanji2 st;
    st.kojin = true;
    st.namae = QStringLiteral("bench_answers");
    std::vector<drill_outcome> ten;
    for (size_t k = 0; k < 10; ++k) ten.push_back({problems[k].set_file, problems[k].p, k % 3 != 0});
    const QDateTime now = start.addDays(40);
    for (int i = 0; i < reps; ++i) {
        // interleaved, so that the disk's moods fall on every figure alike
        floor.push_back(time_ms([&] { bare_replace(bare, bytes); }));
        commit_bytes(path, bytes);
        write.push_back(time_ms([&] { record_answers(st, ten, folder, now); }));
        commit_bytes(memory_path, bytes);
        memory_write.push_back(time_ms([&] { record_answers(st, ten, shm, now); }));
        score_store().save(score_path, ninety_nine);
        st.naiyou = QStringLiteral("よむ,4年かんじ０１");
        st.seikai_su = 7;
        score_record rec;
        score.push_back(time_ms([&] { record_finished_drill(rec, st, folder, QDate(2026, 12, 20)); }));
        read.push_back(time_ms([&] { read_answer_file(path); }));
        QByteArray b;
        encode.push_back(time_ms([&] { b = answer_file_bytes(before); }));
        const std::vector<answer_row> rows = read_answers(path);
        rows_review.push_back(time_ms([&] { choose_review(rows, drill_kind::reading, now); }));
        file_review.push_back(time_ms([&] { choose_review(read_answers(path), drill_kind::reading, now); }));
    }
    QFile::remove(path);
    QFile::remove(memory_path);
    QFile::remove(score_path);
    QFile::remove(QFile::decodeName(bare));

    // the class window: 40 learners of 2000 answers each
    QDir(folder).mkpath(QStringLiteral("class40"));
    const QString class_folder = file_in(folder, QStringLiteral("class40"));
    QStringList names;
    for (int l = 0; l < 40; ++l) {
        names << QStringLiteral("せいと%1").arg(l);
        commit_bytes(file_in(class_folder, learner_answer_file_name(names.back())),
                     answer_file_bytes(drills_of(problems, 200, rng, start)));
    }
    std::vector<double> class_read, class_tally, class_whole;
    size_t listed = 0;
    for (int i = 0; i < std::max(3, reps / 10); ++i) {
        std::vector<learner_answers> all;
        class_read.push_back(time_ms([&] { all = read_class_answers(class_folder, names); }));
        class_tally.push_back(time_ms([&] {
            std::vector<missed_kanji> m = class_missed_most(all);
            for (const learner_answers& la : all) missed_most(la.rows);
            sort_missed(m, missed_order::rate);
            listed = m.size();
        }));
        class_whole.push_back(time_ms([&] {
            const std::vector<learner_answers> again = read_class_answers(class_folder, names);
            std::vector<missed_kanji> m = class_missed_most(again);
            for (const learner_answers& la : again) missed_most(la.rows);
            sort_missed(m, missed_order::rate);
        }));
    }
    QDir(class_folder).removeRecursively();
    if (header) bench::print_header();
    bench::print_ms("answers: floor, bare synced replace of those bytes", floor, 2);
    bench::print_ms("answers: score file's drill (lock to unlock), for scale", score, 2);
    bench::print_ms("answers: one drill recorded into 1990 (lock to unlock)", write, 2);
    bench::print_ms("answers: the same in memory (tmpfs: no sync cost)", memory_write, 2);
    bench::print_ms("answers: record of 1990 answers read", read, 2);
    bench::print_ms("answers: 1990 answers encoded", encode, 2);
    bench::print_ms("answers: review chosen from 2000 answers", rows_review, 20);
    bench::print_ms("answers: review read and chosen (the file, 2000)", file_review, 20);
    bench::print_ms("answers: class 40 x 2000 read", class_read, 150);
    bench::print_ms("answers: class 40 x 2000 tallied and sorted", class_tally, 150);
    bench::print_ms(QStringLiteral("answers: class 40 x 2000, read to list (%1 kanji)").arg(listed).toStdString(),
                    class_whole, 150);
    return 0;
}

// ---- the model ----

QString from_euc_jp(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == iconv_t(-1)) return {};
    QByteArray out(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t in_left = size_t(bytes.size());
    char* o = out.data();
    size_t out_left = size_t(out.size());
    while (in_left > 0 && iconv(cd, &in, &in_left, &o, &out_left) == size_t(-1)) {
        ++in;
        --in_left;
    }
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(out_left));
    return QString::fromUtf8(out);
}

// KANJIDIC's fourth-grade kanji (G4) with their stroke counts (S)
QHash<QChar, int> fourth_grade_strokes(const QString& dictionary)
{
    QHash<QChar, int> out;
    QFile f(dictionary);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QString& line : from_euc_jp(f.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList items = line.split(u' ', Qt::SkipEmptyParts);
        int grade = 0, strokes = 0;
        for (const QString& item : items.mid(1)) {
            if (item.startsWith(u'{')) break;
            if (item.size() >= 2 && item[0] == u'G' && item[1].isDigit()) grade = item.mid(1).toInt();
            // the first S is the accepted count; later ones are common miscounts
            if (item.size() >= 2 && item[0] == u'S' && item[1].isDigit() && strokes == 0) strokes = item.mid(1).toInt();
        }
        if (grade == 4 && strokes > 0) out.insert(items[0][0], strokes);
    }
    return out;
}

// The model's parameters (days). Recall of a kanji is 2^(-elapsed / half-life).
struct model {
    double class_half_life = 4.0;    // after the lessons at school, before the drills
    double last_lesson_min = 1.0;    // the lesson was this many days before the first session...
    double last_lesson_max = 14.0;   // ...to this many
    double relearn_half_life = 1.0;  // after a miss, the model answer seen: at least this
    double growth = 2.5;             // a right recall multiplies the half-life (SM-2's first ease factor)
    double miss_factor = 0.5;        // a miss halves it (down to relearn_half_life)
    double ability_sigma = 0.3;      // pupils differ: half-lives times exp(N(0, sigma))
};

struct kanji_memory {
    double half_life = 0;
    double last = 0;  // day of the last meeting
};

struct pupil {
    std::map<QChar, kanji_memory> memory;
    double ability = 1;
};

// the difficulty of a kanji: more strokes, shorter half-life (10 strokes: 1)
double stroke_factor(int strokes) { return std::pow(2.0, (10.0 - strokes) / 10.0); }

double recall(const kanji_memory& m, double day) { return std::pow(2.0, -(day - m.last) / m.half_life); }

enum class policy { in_order, review_first, review_half, alternate, in_order_then_review };

// The share of the 202 kanji a pupil would recall on `test_days` after the first session.
std::vector<double> simulate(policy pol, const std::vector<set_problem>& problems, const QHash<QChar, int>& strokes,
                             const model& md, std::mt19937& rng, const std::vector<double>& test_days)
{
    std::uniform_real_distribution<double> unit(0, 1), lesson(md.last_lesson_min, md.last_lesson_max);
    std::normal_distribution<double> ability(0, md.ability_sigma);
    pupil p;
    p.ability = std::exp(ability(rng));
    // in the kanji's order, so that every run draws the same pupils
    QList<QChar> kanji = strokes.keys();
    std::sort(kanji.begin(), kanji.end());
    for (const QChar c : kanji) p.memory[c] = {md.class_half_life * stroke_factor(strokes.value(c)) * p.ability, -lesson(rng)};
    // school days: Monday to Friday, four weeks; the drill after school
    std::vector<double> days;
    for (int w = 0; w < 4; ++w)
        for (int d = 0; d < 5; ++d) days.push_back(w * 7 + d);
    std::vector<answer_row> rows;
    size_t next = 0;  // the next problem of the sets in order
    const QDateTime origin(QDate(2027, 1, 11), QTime(15, 0), Qt::UTC);
    for (size_t s = 0; s < days.size(); ++s) {
        const double day = days[s];
        const QDateTime now = origin.addSecs(qint64(day * 86400));
        std::vector<set_problem> session;
        const bool review_now = pol == policy::review_first || pol == policy::review_half ||
                                (pol == policy::alternate && s % 2 == 1) ||
                                (pol == policy::in_order_then_review && next >= problems.size());
        const size_t most = pol == policy::review_half ? 5 : 10;
        if (review_now)
            for (const planned_problem& pp : choose_review(rows, drill_kind::reading, now).problems)
                if (session.size() < most) session.push_back({pp.set_file, pp.p});
        // the sets in order fill the session to ten (round again after the last set)
        while (session.size() < 10) session.push_back(problems[next++ % problems.size()]);
        for (const set_problem& sp : session) {
            bool right = true;
            std::vector<std::pair<QChar, bool>> met;
            for (const QChar c : sp.p.kanji) {
                auto it = p.memory.find(c);
                if (it == p.memory.end()) continue;  // a kanji of an earlier grade: known
                const bool r = unit(rng) < recall(it->second, day);
                met.emplace_back(c, r);
                right = right && r;
            }
            for (const auto& [c, r] : met) {
                kanji_memory& m = p.memory[c];
                const double floor = md.relearn_half_life * stroke_factor(strokes.value(c)) * p.ability;
                m.half_life = r ? m.half_life * md.growth : std::max(floor, m.half_life * md.miss_factor);
                m.last = day;
            }
            rows.push_back({sp.set_file, sp.p.mondai, sp.p.kanji, sp.p.iti, sp.p.mojisu, drill_kind::reading, right, now});
        }
    }
    QSet<QString> seen;
    for (const answer_row& r : rows) seen.insert(r.set_file + u'\x1f' + r.mondai);
    std::vector<double> known;
    known.push_back(double(seen.size()));
    for (const double t : test_days) {
        double sum = 0;
        for (const auto& [c, m] : p.memory) sum += recall(m, t);
        known.push_back(sum / double(p.memory.size()));
    }
    return known;
}

int simulation(int pupils, const std::vector<set_problem>& problems, double class_half_life)
{
    const QHash<QChar, int> strokes = fourth_grade_strokes(QStringLiteral("/usr/share/edict/kanjidic"));
    if (strokes.size() != 202 || problems.size() != 180) {
        std::fprintf(stderr, "needs KANJIDIC (202 fourth-grade kanji, found %d) and the 18 sample sets (%zu problems)\n",
                     int(strokes.size()), problems.size());
        return 1;
    }
    model md;
    if (class_half_life > 0) md.class_half_life = class_half_life;
    // the day after the last session (day 25), and a week after it
    const std::vector<double> tests{26.0, 32.0};
    const struct { policy pol; const char* name; } rows[] = {
        {policy::in_order, "sets in order (1..18, then 1, 2)"},
        {policy::review_first, "review set, the next problems fill it to ten"},
        {policy::review_half, "five of the review set, five next problems"},
        {policy::alternate, "every other session the review set"},
        {policy::in_order_then_review, "sets in order, sessions 19-20 review"},
    };
    std::vector<std::vector<double>> means;
    for (const auto& r : rows) {
        std::mt19937 rng(4242);  // the same pupils for every way
        std::vector<double> sum(tests.size(), 0);
        std::vector<std::vector<double>> each(tests.size());
        double problems_seen = 0;
        for (int i = 0; i < pupils; ++i) {
            const std::vector<double> k = simulate(r.pol, problems, strokes, md, rng, tests);
            problems_seen += k[0];
            for (size_t t = 0; t < tests.size(); ++t) {
                sum[t] += k[t + 1];
                each[t].push_back(k[t + 1]);
            }
        }
        std::vector<double> m;
        for (size_t t = 0; t < tests.size(); ++t) m.push_back(sum[t] / pupils);
        means.push_back(m);
        std::printf("| %-46s | %5.1f |", r.name, problems_seen / pupils);
        for (size_t t = 0; t < tests.size(); ++t)
            std::printf(" %5.1f %% (p10 %4.1f, p90 %4.1f) | %4.2f × |", 100 * m[t], 100 * bench::quantile(each[t], 0.1),
                        100 * bench::quantile(each[t], 0.9), m[t] / means[0][t]);
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const std::vector<set_problem> problems =
        sample_problems(QString::fromUtf8(FUDEMARU_SOURCE_DIR) + QStringLiteral("/assets/samples"));
    if (problems.size() < 20) {
        std::fprintf(stderr, "the sample sets are missing\n");
        return 1;
    }
    if (a.value(1) == QStringLiteral("--simulate"))
        return simulation(a.value(2, QStringLiteral("2000")).toInt(), problems, a.value(3).toDouble());
    return timings(a.value(1, QDir::currentPath()), a.value(2, QStringLiteral("300")).toInt(),
                   !a.contains(QStringLiteral("--no-header")), problems);
}
