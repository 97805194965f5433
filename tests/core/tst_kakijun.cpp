#include "core/kakijun.h"
#include "core/stroke_data.h"
#include "support/test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <cmath>
#include <limits>

using namespace kakijun;

namespace {

// Our own small models in the 256 box: 十 (across, then down), 三 (three
// across, top to bottom), 口 (left side, top and right side, bottom).
const reference ju{{{40, 120}, {216, 120}}, {{128, 30}, {128, 230}}};
const reference san{{{70, 60}, {186, 60}}, {{90, 128}, {166, 128}}, {{40, 200}, {216, 200}}};
const reference kuchi{{{60, 60}, {60, 200}}, {{60, 60}, {196, 200}}, {{60, 200}, {196, 200}}};

// A model drawn on a pad: moved, scaled, each end a little off, with a middle
// point bent aside (the pupil's strokes are never straight).
ink written(const reference& m, QPointF at = {300, 100}, double scale = 1.7, double jitter = 6)
{
    ink out;
    int k = 0;
    for (const ref_stroke& s : m) {
        const double j = (k++ % 2 ? 1 : -1) * jitter;
        const QPointF a = at + s.from * scale + QPointF(j, -j);
        const QPointF b = at + s.to * scale + QPointF(-j, j);
        const QPointF mid = (a + b) / 2 + QPointF(j, j);
        out.push_back({a, mid, b});
    }
    return out;
}

ink reordered(ink i, std::vector<int> order)
{
    ink out;
    for (int k : order) out.push_back(i[size_t(k)]);
    return out;
}

ink reversed_stroke(ink i, int k)
{
    std::reverse(i[size_t(k)].begin(), i[size_t(k)].end());
    return i;
}

ink without(ink i, int k)
{
    i.erase(i.begin() + k);
    return i;
}

// A model written as a child writes it: the whole character turned 5° and at
// 85 % of its size, every stroke bowed a little, a hook at the end of every
// other long stroke; two close parallel strokes (`close`, 0-based) drawn with
// half their gap, one stroke (`short_one`) drawn at half its length.
ink childlike(const reference& m, std::pair<int, int> close = {-1, -1}, int short_one = -1)
{
    const double turn = 5 * M_PI / 180, size = 0.85 * 1.6;
    const QPointF at(400, 300);
    const auto place = [&](QPointF p) {  // p in the 256 box
        const QPointF c = (p - QPointF(128, 128)) * size;
        return at + QPointF(c.x() * std::cos(turn) - c.y() * std::sin(turn),
                            c.x() * std::sin(turn) + c.y() * std::cos(turn));
    };
    QPointF squeeze;
    if (close.first >= 0) {
        const ref_stroke& a = m[size_t(close.first)];
        const ref_stroke& b = m[size_t(close.second)];
        squeeze = ((b.from + b.to) - (a.from + a.to)) / 2 * 0.25;
    }
    ink out;
    for (size_t i = 0; i < m.size(); ++i) {
        QPointF from = m[i].from, to = m[i].to;
        if (int(i) == close.first) from += squeeze, to += squeeze;
        if (int(i) == close.second) from -= squeeze, to -= squeeze;
        if (int(i) == short_one) {
            const QPointF mid = (from + to) / 2;
            from = mid + (from - mid) * 0.5;
            to = mid + (to - mid) * 0.5;
        }
        const QPointF d = to - from;
        const double len = std::hypot(d.x(), d.y());
        const QPointF normal = len > 0 ? QPointF(-d.y(), d.x()) / len : QPointF();
        const double bow = (i % 2 ? 0.05 : -0.05) * len;
        stroke_points s;
        for (int k = 0; k <= 12; ++k) {
            const double t = k / 12.0;
            s.push_back(place(from + d * t + normal * (4 * bow * t * (1 - t))));
        }
        if (len > 0.3 * 256 && i % 2 == 0) {  // the brush turns back as it lifts
            const QPointF back = -(d / len) * std::cos(0.75 * M_PI) + normal * std::sin(0.75 * M_PI);
            for (int k = 1; k <= 3; ++k) s.push_back(place(to - back * (4.0 * k)));
        }
        out.push_back(s);
    }
    return out;
}

// The stroke data of the machine, where python3-kanjidraw installed it.
const stroke_data& installed_strokes()
{
    static const stroke_data data = [] {
        QFile f(default_stroke_data_path());
        return f.open(QIODevice::ReadOnly) ? parse_stroke_data(f.readAll()) : stroke_data{};
    }();
    return data;
}

ink swapped(ink i, int a, int b)
{
    std::swap(i[size_t(a)], i[size_t(b)]);
    return i;
}

}  // namespace

Q_DECLARE_METATYPE(kakijun::ink)
Q_DECLARE_METATYPE(kakijun::reference)

class tst_kakijun : public QObject {
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void real_kanji_data();
    void real_kanji();
    void childlike_near_its_own_model_data();
    void childlike_near_its_own_model();
    void shape_distance_tells_characters_apart();
    void split_data();
    void split();
    void accepts_data();
    void accepts();
    void lines_data();
    void lines();
    void characters_and_square();
    void stroke_data_file();
    void damaged_stroke_data_is_left_out_data();
    void damaged_stroke_data_is_left_out();
    void pairing_ends_on_numbers_that_are_none();
};

void tst_kakijun::order_data()
{
    QTest::addColumn<ink>("pupil");
    QTest::addColumn<reference>("model");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stroke");
    const auto row = [](const char* name, ink p, reference m, fault f, int s) {
        QTest::addRow("%s", name) << p << m << int(f) << s;
    };
    row("十 as written", written(ju), ju, fault::none, 0);
    row("十 small and far off", written(ju, {20, 10}, 0.4, 1), ju, fault::none, 0);
    row("十 down first", reordered(written(ju), {1, 0}), ju, fault::order, 1);
    row("十 across from the right", reversed_stroke(written(ju), 0), ju, fault::reversed, 1);
    row("十 down from the bottom", reversed_stroke(written(ju), 1), ju, fault::reversed, 2);
    row("三 as written", written(san), san, fault::none, 0);
    row("三 bottom line first", reordered(written(san), {2, 0, 1}), san, fault::order, 1);
    row("三 middle and bottom swapped", reordered(written(san), {0, 2, 1}), san, fault::order, 2);
    row("三 without the middle", without(written(san), 1), san, fault::missing, 2);
    row("三 with a fourth line", [] { ink i = written(san); i.push_back(written(san)[1]); return i; }(), san,
        fault::extra, 0);
    row("口 as written", written(kuchi), kuchi, fault::none, 0);
    row("口 bottom before the turn", reordered(written(kuchi), {0, 2, 1}), kuchi, fault::order, 2);
    // swapped and reversed at once: the order is named first
    row("口 swapped and reversed", reversed_stroke(reordered(written(kuchi), {1, 0, 2}), 0), kuchi, fault::order, 1);
}

void tst_kakijun::order()
{
    QFETCH(ink, pupil);
    QFETCH(reference, model);
    QFETCH(int, kind);
    QFETCH(int, stroke);
    const order_check c = check_order(pupil, model);
    QCOMPARE(int(c.kind), kind);
    QCOMPARE(c.stroke, stroke);
}

// Faults seen on real writing, on the model strokes of the installed stroke
// data: swaps of close parallel strokes (the inner lines of 目, 貝, 日),
// a swap named at a stroke written in its turn, short strokes drawn backwards.
void tst_kakijun::real_kanji_data()
{
    QTest::addColumn<QString>("kanji");
    QTest::addColumn<int>("close_a");  // 1-based; the pair drawn closer, or 0
    QTest::addColumn<int>("close_b");
    QTest::addColumn<int>("shortened");  // 1-based, or 0
    QTest::addColumn<int>("swap_a");     // 1-based strokes swapped, or 0
    QTest::addColumn<int>("swap_b");
    QTest::addColumn<int>("reversed");  // 1-based, or 0
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stroke");
    const auto close_swap = [](const char16_t* k, int a, int b) {
        const QString kanji = QString::fromUtf16(k);
        QTest::addRow("%s as written", qPrintable(kanji)) << kanji << a << b << 0 << 0 << 0 << 0 << int(fault::none) << 0;
        QTest::addRow("%s %d and %d swapped", qPrintable(kanji), a, b)
            << kanji << a << b << 0 << a << b << 0 << int(fault::order) << a;
    };
    close_swap(u"阜", 3, 4);
    close_swap(u"賀", 8, 9);
    close_swap(u"養", 11, 12);
    close_swap(u"省", 7, 8);
    close_swap(u"貨", 8, 9);
    close_swap(u"種", 10, 11);
    close_swap(u"課", 6, 7);
    close_swap(u"機", 8, 9);
    close_swap(u"愛", 8, 9);
    QTest::addRow("博 9 and 10 swapped") << QStringLiteral("博") << 0 << 0 << 0 << 9 << 10 << 0 << int(fault::order) << 9;
    const auto short_reversed = [](const char16_t* k, int r) {
        const QString kanji = QString::fromUtf16(k);
        QTest::addRow("%s short %d as written", qPrintable(kanji), r)
            << kanji << 0 << 0 << r << 0 << 0 << 0 << int(fault::none) << 0;
        QTest::addRow("%s short %d reversed", qPrintable(kanji), r)
            << kanji << 0 << 0 << r << 0 << 0 << r << int(fault::reversed) << r;
    };
    short_reversed(u"省", 2);
    short_reversed(u"貨", 8);
    short_reversed(u"量", 4);
    short_reversed(u"滋", 6);
}

void tst_kakijun::real_kanji()
{
    QFETCH(QString, kanji);
    QFETCH(int, close_a);
    QFETCH(int, close_b);
    QFETCH(int, shortened);
    QFETCH(int, swap_a);
    QFETCH(int, swap_b);
    QFETCH(int, reversed);
    QFETCH(int, kind);
    QFETCH(int, stroke);
    const reference* m = installed_strokes().find(kanji);
    if (!m) QSKIP("no stroke data installed (package python3-kanjidraw)");
    ink pupil = childlike(*m, {close_a - 1, close_b - 1}, shortened - 1);
    if (swap_a) pupil = swapped(pupil, swap_a - 1, swap_b - 1);
    if (reversed) pupil = reversed_stroke(pupil, reversed - 1);
    const order_check c = check_order(pupil, *m);
    QCOMPARE(int(c.kind), kind);
    QCOMPARE(c.stroke, stroke);
}

// Turned, shrunk and hooked, a writing still lies nearer its own model than
// the look-alike's, and near enough to be taken for it (0.15: the closest
// the second opinion asks of a target the recognizer did not guess).
void tst_kakijun::childlike_near_its_own_model_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("other");
    for (const char16_t* p : {u"未末", u"末未", u"千干", u"右石", u"貨貸", u"阜埠", u"機幾"}) {
        const QString pair = QString::fromUtf16(p);
        QTest::addRow("%s, not %s", qPrintable(pair.left(1)), qPrintable(pair.mid(1))) << pair.left(1) << pair.mid(1);
    }
}

void tst_kakijun::childlike_near_its_own_model()
{
    QFETCH(QString, written);
    QFETCH(QString, other);
    const reference* w = installed_strokes().find(written);
    const reference* o = installed_strokes().find(other);
    if (!w || !o) QSKIP("no stroke data installed (package python3-kanjidraw)");
    const ink pupil = childlike(*w);
    const double own = shape_distance(pupil, *w), theirs = shape_distance(pupil, *o);
    QVERIFY2(own < 0.15, qPrintable(QString::number(own)));
    QVERIFY2(own < theirs, qPrintable(QStringLiteral("%1 against %2").arg(own).arg(theirs)));
}

void tst_kakijun::shape_distance_tells_characters_apart()
{
    // the same character in any order and direction is near; another is far
    const double same = shape_distance(reversed_stroke(reordered(written(san), {2, 1, 0}), 1), san);
    const double other = shape_distance(written(kuchi), san);
    const double fewer = shape_distance(written(ju), san);
    QVERIFY2(same < 0.12, qPrintable(QString::number(same)));
    QVERIFY2(other > 0.3, qPrintable(QString::number(other)));
    QVERIFY2(fewer > 0.3, qPrintable(QString::number(fewer)));
    QCOMPARE(shape_distance({}, {}), 0.0);
}

void tst_kakijun::split_data()
{
    QTest::addColumn<ink>("strokes");
    QTest::addColumn<std::vector<int>>("expected");
    QTest::addColumn<std::vector<int>>("sizes");
    QTest::addColumn<int>("first_of_right");  // index in `strokes` of the right part's first stroke
    const ink left = written(san, {20, 40}, 1.2);
    const ink right = written(ju, {400, 40}, 1.2);
    ink both = left;
    both.insert(both.end(), right.begin(), right.end());
    QTest::addRow("三十, a wide gap") << both << std::vector<int>{} << std::vector<int>{3, 2} << 3;
    // the right character written first: each part keeps the pupil's order
    ink right_first = right;
    right_first.insert(right_first.end(), left.begin(), left.end());
    QTest::addRow("right character first") << right_first << std::vector<int>{3, 2} << std::vector<int>{3, 2} << 0;
    // 十 touching 口: the widest gap is inside nothing; the model counts choose the cut
    const ink k = written(kuchi, {20, 40}, 1.2);
    const ink j = written(ju, {250, 40}, 1.2);
    ink touching = k;
    touching.insert(touching.end(), j.begin(), j.end());
    QTest::addRow("口十 close, counts decide") << touching << std::vector<int>{3, 2} << std::vector<int>{3, 2} << 3;
    QTest::addRow("one stroke only") << ink{left[0]} << std::vector<int>{3, 2} << std::vector<int>{1, 0} << -1;
}

void tst_kakijun::split()
{
    QFETCH(ink, strokes);
    QFETCH(std::vector<int>, expected);
    QFETCH(std::vector<int>, sizes);
    QFETCH(int, first_of_right);
    const std::vector<ink> parts = split_characters(strokes, 2, expected);
    QCOMPARE(parts.size(), size_t(2));
    QCOMPARE(int(parts[0].size()), sizes[0]);
    QCOMPARE(int(parts[1].size()), sizes[1]);
    if (first_of_right >= 0) QCOMPARE(parts[1][0], strokes[size_t(first_of_right)]);
    // one character: everything, untouched
    QCOMPARE(split_characters(strokes, 1).at(0), strokes);
}

using guess_list = std::vector<candidate>;
using distances = QHash<QString, double>;
Q_DECLARE_METATYPE(guess_list)

void tst_kakijun::accepts_data()
{
    QTest::addColumn<guess_list>("guesses");
    QTest::addColumn<distances>("near");  // distance of the strokes to each character's model
    QTest::addColumn<bool>("accepted");
    const auto g = [](std::initializer_list<const char16_t*> texts) {
        guess_list out;
        float score = 1;
        for (const char16_t* t : texts) out.push_back({QString::fromUtf16(t), score -= 0.1f});
        return out;
    };
    // the target is always 未
    QTest::addRow("first guess") << g({u"未", u"末"}) << distances{{"未", 0.10}, {"末", 0.20}} << true;
    QTest::addRow("first guess, no model strokes") << g({u"未"}) << distances{} << true;
    QTest::addRow("second guess, no model strokes") << g({u"末", u"未"}) << distances{} << false;
    QTest::addRow("first, but 末 fits far better") << g({u"未", u"末"}) << distances{{"未", 0.30}, {"末", 0.08}}
                                                   << false;
    QTest::addRow("second, fits best") << g({u"末", u"未", u"本"})
                                       << distances{{"未", 0.10}, {"末", 0.25}, {"本", 0.4}} << true;
    QTest::addRow("second, 末 fits better") << g({u"末", u"未"}) << distances{{"未", 0.20}, {"末", 0.10}} << false;
    QTest::addRow("second, too far from its model") << g({u"末", u"未"})
                                                    << distances{{"未", 0.5}, {"末", 0.6}} << false;
    QTest::addRow("not guessed, very near") << g({u"末", u"本"}) << distances{{"未", 0.08}, {"末", 0.3}} << true;
    QTest::addRow("not guessed, only near") << g({u"末", u"本"}) << distances{{"未", 0.25}, {"末", 0.3}} << false;
    QTest::addRow("nothing guessed") << guess_list{} << distances{{"未", 0.05}} << true;
    QTest::addRow("nothing guessed, far") << guess_list{} << distances{{"未", 0.5}} << false;
}

void tst_kakijun::accepts()
{
    QFETCH(guess_list, guesses);
    QFETCH(distances, near);
    QFETCH(bool, accepted);
    const bool got = kakijun::accepts(QStringLiteral("未"), guesses, [&](const QString& c) -> std::optional<double> {
        if (!near.contains(c)) return std::nullopt;
        return near.value(c);
    });
    QCOMPARE(got, accepted);
}

void tst_kakijun::lines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stroke");
    QTest::addColumn<int>("character");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("line");
    QTest::addRow("order") << int(fault::order) << 3 << 0 << 1 << QStringLiteral("3かくめの かきじゅんを みてね");
    QTest::addRow("order, second of two") << int(fault::order) << 3 << 1 << 2
                                          << QStringLiteral("2もじめの 3かくめの かきじゅんを みてね");
    QTest::addRow("reversed") << int(fault::reversed) << 1 << 0 << 1 << QStringLiteral("1かくめの むきを みてね");
    QTest::addRow("missing") << int(fault::missing) << 12 << 0 << 2
                             << QStringLiteral("1もじめの 12かくめを わすれて いないかな");
    QTest::addRow("extra") << int(fault::extra) << 0 << 0 << 1 << QStringLiteral("5かくで かく じだよ");
    QTest::addRow("nothing") << int(fault::none) << 0 << 0 << 2 << QString();
}

void tst_kakijun::lines()
{
    QFETCH(int, kind);
    QFETCH(int, stroke);
    QFETCH(int, character);
    QFETCH(int, characters);
    QFETCH(QString, line);
    QCOMPARE(order_line({fault(kind), stroke}, character, characters, 5), line);
}

void tst_kakijun::characters_and_square()
{
    // 𠮟 is outside the basic plane: one character of two code units
    const std::vector<QString> cs = characters_of(QStringLiteral("𠮟る"));
    QCOMPARE(cs.size(), size_t(2));
    QCOMPARE(cs[0], QStringLiteral("𠮟"));
    QVERIFY(characters_of(QString()).empty());

    // a wide character fills 0.8 of the square across, centred both ways
    const ink sq = in_square({{{100, 50}, {500, 50}}, {{300, 0}, {300, 200}}}, 256);
    const QRectF b = end_bounds(sq);
    QCOMPARE(b.width(), 0.8 * 256);
    QCOMPARE(b.center(), QPointF(128, 128));
}

void tst_kakijun::stroke_data_file()
{
    const QByteArray json = R"({"2": {"十": [[40, 120, 216, 120], [128, 30, 128, 230]],
                                      "bad": [[1, 2, 3]]},
                               "1": {"一": [[25, 126, 226, 116]]}})";
    const stroke_data d = parse_stroke_data(json);
    QCOMPARE(d.size(), 2);
    QVERIFY(d.find(QStringLiteral("bad")) == nullptr);
    const reference* j = d.find(QStringLiteral("十"));
    QVERIFY(j);
    QCOMPARE(j->size(), size_t(2));
    QCOMPARE((*j)[1].from, QPointF(128, 30));
    QCOMPARE((*j)[1].to, QPointF(128, 230));
    QVERIFY(parse_stroke_data("not json").empty());
    QVERIFY(parse_stroke_data("[1, 2]").empty());
    // asked again (and from the other reader's thread): the same strokes
    QCOMPARE(d.find(QStringLiteral("十")), j);
    // a character outside the basic plane is one character
    const stroke_data wide = parse_stroke_data(R"({"1": {"𠮟": [[10, 10, 200, 200]]}})");
    QVERIFY(wide.find(QStringLiteral("𠮟")));
}

namespace {
QByteArray strokes_json(int count, const char* stroke = "[20, 30, 200, 40]")
{
    QByteArray list;
    for (int i = 0; i < count; ++i) list += (i ? ", " : "") + QByteArray(stroke);
    return "[" + list + "]";
}
}  // namespace

void tst_kakijun::damaged_stroke_data_is_left_out_data()
{
    QTest::addColumn<QByteArray>("entry");  // the value of 十 in a file that also holds a good 一
    QTest::addColumn<bool>("kept");
    QTest::addRow("whole") << strokes_json(2) << true;
    QTest::addRow("past the box a little") << QByteArray("[[300, -5, 226, 116]]") << true;
    QTest::addRow("huge numbers") << QByteArray("[[1e308, 0, -1e308, 10]]") << false;
    QTest::addRow("far outside the box") << QByteArray("[[0, 0, 100000, 10]]") << false;
    QTest::addRow("a text") << QByteArray(R"([[0, "1", 10, 10]])") << false;
    QTest::addRow("five numbers") << QByteArray("[[0, 1, 10, 10, 5]]") << false;
    QTest::addRow("no stroke") << QByteArray("[]") << false;
    QTest::addRow("most strokes") << strokes_json(most_model_strokes) << true;
    QTest::addRow("one stroke too many") << strokes_json(most_model_strokes + 1) << false;
    QTest::addRow("3000 strokes") << strokes_json(3000) << false;
}

void tst_kakijun::damaged_stroke_data_is_left_out()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, kept);
    const stroke_data d = parse_stroke_data(R"({"2": {"十": )" + entry + R"(}, "1": {"一": [[25, 126, 226, 116]]}})");
    QVERIFY(d.find(QStringLiteral("一")));
    QCOMPARE(d.find(QStringLiteral("十")) != nullptr, kept);
    // not a number, or one beyond a double, is no JSON: nothing of the file is taken
    for (const char* none : {"NaN", "Infinity", "1e999"})
        QVERIFY(parse_stroke_data(R"({"2": {"十": )" + entry + R"(}, "1": {"一": [[)" + none + ", 126, 226, 116]]}}")
                    .empty());
}

void tst_kakijun::pairing_ends_on_numbers_that_are_none()
{
    // strokes that no reader lets through, handed to the comparisons directly
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    QElapsedTimer clock;
    clock.start();
    for (const reference& model : {reference{{{1e308, 0}, {-1e308, 10}}, {{128, 30}, {128, 230}}},
                                   reference{{{nan, nan}, {nan, nan}}, {{nan, 0}, {0, nan}}},
                                   reference{{{inf, 0}, {-inf, 0}}}}) {
        for (const ink& pupil : {written(ju), written(san), ink{}}) {
            const order_check c = check_order(pupil, model);
            QVERIFY(c.stroke >= 0 && c.stroke <= int(model.size()));
            const ink again = in_model_order(pupil, model);
            QCOMPARE(again.size(), pupil.size());  // every stroke comes back, in some order
            (void)shape_distance(pupil, model);
        }
    }
    QVERIFY2(clock.elapsed() < 1000, "the pairing took more than a second");
}

FUDEMARU_TEST_MAIN(tst_kakijun)
#include "tst_kakijun.moc"
