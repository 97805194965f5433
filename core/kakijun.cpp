#include "kakijun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kakijun {

namespace {

struct ends {
    QPointF from, to;
};

double dist(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QRectF box_of(const std::vector<ends>& e)
{
    if (e.empty()) return {};
    double l = e[0].from.x(), r = l, t = e[0].from.y(), b = t;
    for (const ends& s : e)
        for (QPointF p : {s.from, s.to}) {
            l = std::min(l, p.x());
            r = std::max(r, p.x());
            t = std::min(t, p.y());
            b = std::max(b, p.y());
        }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

std::vector<ends> ends_of(const ink& strokes)
{
    std::vector<ends> e;
    for (const stroke_points& s : strokes)
        if (!s.empty()) e.push_back({s.front(), s.back()});
    return e;
}

std::vector<ends> ends_of(const reference& strokes)
{
    std::vector<ends> e;
    for (const ref_stroke& s : strokes) e.push_back({s.from, s.to});
    return e;
}

double forward_cost(const ends& p, const ends& r)
{
    return dist(p.from, r.from) + dist(p.to, r.to);
}

double reversed_cost(const ends& p, const ends& r)
{
    return dist(p.from, r.to) + dist(p.to, r.from);
}

double pair_cost(const ends& p, const ends& r)
{
    return std::min(forward_cost(p, r), reversed_cost(p, r));
}

// Cheapest one-to-one pairing of rows and columns (Hungarian method); a row or
// column left without a partner costs `unpaired`. Returns, for each row, its
// column or -1, and the total.
struct pairing {
    std::vector<int> column_of;
    double total = 0;
};

pairing cheapest_pairing(const std::vector<std::vector<double>>& cost, int rows, int cols,
                         double unpaired)
{
    const int n = std::max(rows, cols);
    pairing out;
    out.column_of.assign(rows, -1);
    if (n == 0) return out;
    const auto c = [&](int i, int j) {  // 1-based
        if (i > rows || j > cols) return unpaired;
        return cost[i - 1][j - 1];
    };
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> u(n + 1), v(n + 1);
    std::vector<int> p(n + 1), way(n + 1);
    for (int i = 1; i <= n; ++i) {
        p[0] = i;
        int j0 = 0;
        std::vector<double> minv(n + 1, inf);
        std::vector<char> used(n + 1, false);
        bool stuck = false;
        do {
            used[j0] = true;
            const int i0 = p[j0];
            double delta = inf;
            int j1 = 0;
            for (int j = 1; j <= n; ++j)
                if (!used[j]) {
                    const double cur = c(i0, j) - u[i0] - v[j];
                    if (cur < minv[j]) {
                        minv[j] = cur;
                        way[j] = j0;
                    }
                    if (minv[j] < delta) {
                        delta = minv[j];
                        j1 = j;
                    }
                }
            // no column could be reached (a cost that is not a number): the
            // row stays unpaired rather than the search going round for ever
            if (j1 == 0) {
                stuck = true;
                break;
            }
            for (int j = 0; j <= n; ++j)
                if (used[j]) {
                    u[p[j]] += delta;
                    v[j] -= delta;
                } else {
                    minv[j] -= delta;
                }
            j0 = j1;
        } while (p[j0] != 0);
        if (stuck) continue;
        do {
            const int j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while (j0);
    }
    for (int j = 1; j <= n; ++j) {
        const int i = p[j];
        if (i == 0) {
            out.total += unpaired;
            continue;
        }
        if (i >= 1 && i <= rows && j <= cols) out.column_of[i - 1] = j - 1;
        out.total += c(i, j);
    }
    return out;
}

std::vector<std::vector<double>> pair_costs(const std::vector<ends>& pupil,
                                            const std::vector<ends>& model)
{
    std::vector<std::vector<double>> m(pupil.size(), std::vector<double>(model.size()));
    for (size_t i = 0; i < pupil.size(); ++i)
        for (size_t j = 0; j < model.size(); ++j) m[i][j] = pair_cost(pupil[i], model[j]);
    return m;
}

// A stroke without a partner costs as much as two ends half a box away.
constexpr double unpaired_cost = 1.0;
// The best pairing must beat writing order by this much before the order is
// blamed: two similar strokes close together may trade places by a hair.
constexpr double order_margin = 0.3;
// Strokes shorter than this (in boxes) are dots: their direction is not judged.
constexpr double shortest_directed = 0.06;
// A stroke the pairing leaves without a partner, in squared boxes.
constexpr double unpaired_squared = 1.0;
// Strokes out of turn: putting them back must cost this share of how far
// apart the model strokes lie (squared), and this much besides, more than
// the pairing.
constexpr double order_gain = 0.5;
constexpr double order_floor = 0.004;
// A stroke is backwards when writing it forwards costs this share of its
// squared length more than writing it backwards: the difference is twice
// the pupil's stroke, as a vector, on the model's (a perfect copy drawn
// backwards: 2), so this asks for 0.4 of the model's length the other way.
constexpr double reversed_gain = 0.8;
constexpr double reversed_floor = 0.004;

// A pupil's stroke as the order check sees it: its ends, its middle, and the
// same with a hook cut off either end (a brush turning back for a short way
// as it lifts or lands moves the end the model knows by far more than the
// rest of the stroke).
struct traced {
    QPointF from, middle, to;
    QPointF cut_from, cut_middle, cut_to;
    bool hooked = false;
};

double length_of(const stroke_points& s)
{
    double l = 0;
    for (size_t i = 1; i < s.size(); ++i) l += dist(s[i - 1], s[i]);
    return l;
}

// The point at `fraction` of the stroke's length.
QPointF along(const stroke_points& s, double fraction)
{
    const double total = length_of(s);
    if (s.size() < 2 || total <= 0) return s.empty() ? QPointF() : s.front();
    double want = std::clamp(fraction, 0.0, 1.0) * total;
    for (size_t i = 1; i < s.size(); ++i) {
        const double d = dist(s[i - 1], s[i]);
        if (want <= d && d > 0) return s[i - 1] + (s[i] - s[i - 1]) * (want / d);
        want -= d;
    }
    return s.back();
}

// Where a hook at the end of `s` begins: the point of the last third that
// lies furthest along the stroke's body, when the tail after it turns back
// (by more than a right angle) and is short beside the body; else the end.
size_t hook_start(const stroke_points& s)
{
    const size_t n = s.size();
    if (n < 4) return n - 1;
    const double total = length_of(s);
    if (total <= 0) return n - 1;
    const QPointF body = along(s, 0.6) - s.front();
    const double bl = std::hypot(body.x(), body.y());
    if (bl <= 0) return n - 1;
    const QPointF dir = body / bl;
    const auto ahead = [&](QPointF p) { return QPointF::dotProduct(p - s.front(), dir); };
    size_t best = n - 1;
    double walked = 0;
    for (size_t i = 1; i < n; ++i) {
        walked += dist(s[i - 1], s[i]);
        if (walked < 0.66 * total) continue;
        if (ahead(s[i]) > ahead(s[best]) || best == n - 1) best = i;
    }
    if (best >= n - 1) return n - 1;
    const QPointF tail = s.back() - s[best], head = s[best] - s.front();
    const double tl = std::hypot(tail.x(), tail.y()), hl = std::hypot(head.x(), head.y());
    if (tl <= 0 || hl <= 0 || tl > 0.35 * hl) return n - 1;
    if (QPointF::dotProduct(tail, head) / (tl * hl) > -0.2) return n - 1;
    return best;
}

traced trace(const stroke_points& s)
{
    traced t;
    if (s.empty()) return t;
    t.from = s.front();
    t.to = s.back();
    t.middle = along(s, 0.5);
    // a hook at the end, and one at the start (the stroke read backwards)
    stroke_points cut(s.begin(), s.begin() + long(hook_start(s)) + 1);
    std::reverse(cut.begin(), cut.end());
    cut.erase(cut.begin() + long(hook_start(cut)) + 1, cut.end());
    std::reverse(cut.begin(), cut.end());
    t.hooked = cut.size() < s.size();
    t.cut_from = cut.front();
    t.cut_to = cut.back();
    t.cut_middle = along(cut, 0.5);
    return t;
}

struct model_line {
    QPointF from, middle, to;
};

// The pupil's strokes and the model's in one unit box, each by the box of its
// stroke ends (the pupil's without their hooks), each axis on its own (a
// child's kanji is often taller or wider than the model's) but never
// stretching a side to more than twice its share, so that 一 stays flat.
void into_unit_box(std::vector<traced>& pupil, std::vector<model_line>& model)
{
    std::vector<ends> pe, me;
    for (const traced& t : pupil) pe.push_back({t.cut_from, t.cut_to});
    for (const model_line& m : model) me.push_back({m.from, m.to});
    const auto map = [](const std::vector<ends>& e) {
        const QRectF b = box_of(e);
        const double big = std::max({b.width(), b.height(), 1e-6});
        const double w = std::max(b.width(), big / 2), h = std::max(b.height(), big / 2);
        const double ox = b.center().x() - w / 2, oy = b.center().y() - h / 2;
        return [=](QPointF p) { return QPointF((p.x() - ox) / w, (p.y() - oy) / h); };
    };
    const auto pm = map(pe), mm = map(me);
    for (traced& t : pupil)
        for (QPointF* p : {&t.from, &t.middle, &t.to, &t.cut_from, &t.cut_middle, &t.cut_to}) *p = pm(*p);
    for (model_line& m : model)
        for (QPointF* p : {&m.from, &m.middle, &m.to}) *p = mm(*p);
}

// The middle weighs less than the ends: a turning stroke's middle lies off
// the line between the model's ends.
constexpr double middle_weight = 0.5;

double sq(QPointF a, QPointF b)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

// How far a pupil's stroke lies from a model stroke written forward (or
// backward), squared: with squares, moving two strokes together leaves the
// difference between pairing them straight and crosswise unchanged, so two
// close parallel strokes are told apart by where they lie to each other.
double squared_cost(const traced& p, const model_line& m, bool backward)
{
    const QPointF f = backward ? m.to : m.from, t = backward ? m.from : m.to;
    const double whole = sq(p.from, f) + sq(p.to, t) + middle_weight * sq(p.middle, m.middle);
    if (!p.hooked) return whole;
    return std::min(whole, sq(p.cut_from, f) + sq(p.cut_to, t) + middle_weight * sq(p.cut_middle, m.middle));
}

double either_way(const traced& p, const model_line& m)
{
    return std::min(squared_cost(p, m, false), squared_cost(p, m, true));
}

// Least squares affine map taking the pupil's paired points onto the model's,
// drawn towards no change so that a character of few strokes is not bent to
// fit; removes the turn, shear and size of the pupil's character.
void align(std::vector<traced>& pupil, const std::vector<model_line>& model, const std::vector<int>& partner)
{
    double m[3][3] = {}, bx[3] = {}, by[3] = {};
    const auto add = [&](QPointF p, QPointF q, double w) {
        const double v[3] = {p.x(), p.y(), 1};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m[i][j] += w * v[i] * v[j];
            bx[i] += w * v[i] * q.x();
            by[i] += w * v[i] * q.y();
        }
    };
    int pairs = 0;
    for (size_t i = 0; i < pupil.size(); ++i) {
        const int j = partner[i];
        if (j < 0) continue;
        const traced& p = pupil[i];
        const model_line& r = model[size_t(j)];
        const bool back = squared_cost(p, r, true) < squared_cost(p, r, false);
        add(p.cut_from, back ? r.to : r.from, 1);
        add(p.cut_to, back ? r.from : r.to, 1);
        ++pairs;
    }
    if (pairs < 3) return;
    // the pull towards no change: worth one point at each corner of the box
    const double pull = 1.0;
    for (QPointF c : {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(1, 1)}) add(c, c, pull);
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!(std::abs(det) > 1e-12)) return;
    const auto solve = [&](const double* b, double* x) {  // Cramer's rule
        for (int k = 0; k < 3; ++k) {
            double a[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) a[i][j] = j == k ? b[i] : m[i][j];
            x[k] = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                    a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0])) / det;
        }
    };
    double ax[3], ay[3];
    solve(bx, ax);
    solve(by, ay);
    for (double v : {ax[0], ax[1], ax[2], ay[0], ay[1], ay[2]})
        if (!std::isfinite(v)) return;
    const auto map = [&](QPointF p) {
        return QPointF(ax[0] * p.x() + ax[1] * p.y() + ax[2], ay[0] * p.x() + ay[1] * p.y() + ay[2]);
    };
    for (traced& t : pupil)
        for (QPointF* p : {&t.from, &t.middle, &t.to, &t.cut_from, &t.cut_middle, &t.cut_to}) *p = map(*p);
}

std::vector<std::vector<double>> squared_costs(const std::vector<traced>& pupil, const std::vector<model_line>& model)
{
    std::vector<std::vector<double>> c(pupil.size(), std::vector<double>(model.size()));
    for (size_t i = 0; i < pupil.size(); ++i)
        for (size_t j = 0; j < model.size(); ++j) c[i][j] = either_way(pupil[i], model[j]);
    return c;
}

}  // namespace

QRectF end_bounds(const ink& strokes)
{
    return box_of(ends_of(strokes));
}

QRectF end_bounds(const reference& strokes)
{
    return box_of(ends_of(strokes));
}

std::vector<ink> split_characters(const ink& strokes, int count, const std::vector<int>& expected)
{
    std::vector<ink> out(std::max(count, 1));
    if (count <= 1 || strokes.empty()) {
        if (!out.empty()) out[0] = strokes;
        return out;
    }
    struct span {
        size_t index;
        double left, right, middle;
    };
    std::vector<span> spans;
    for (size_t i = 0; i < strokes.size(); ++i) {
        if (strokes[i].empty()) continue;
        double l = strokes[i][0].x(), r = l;
        for (QPointF p : strokes[i]) {
            l = std::min(l, p.x());
            r = std::max(r, p.x());
        }
        spans.push_back({i, l, r, (l + r) / 2});
    }
    std::stable_sort(spans.begin(), spans.end(),
                     [](const span& a, const span& b) { return a.middle < b.middle; });
    const size_t n = spans.size();
    // gap[k]: empty width between the first k strokes (by middle) and the rest
    std::vector<double> gap(n, -std::numeric_limits<double>::infinity());
    {
        std::vector<double> right_max(n), left_min(n);
        for (size_t k = 0; k < n; ++k)
            right_max[k] = std::max(spans[k].right, k ? right_max[k - 1] : spans[k].right);
        for (size_t k = n; k-- > 0;)
            left_min[k] = std::min(spans[k].left, k + 1 < n ? left_min[k + 1] : spans[k].left);
        for (size_t k = 1; k < n; ++k) gap[k] = left_min[k] - right_max[k - 1];
    }
    std::vector<size_t> cuts;
    if (count == 2 && n >= 2) {
        size_t best = 1;
        for (size_t k = 2; k < n; ++k)
            if (gap[k] > gap[best]) best = k;
        const double width = spans.empty() ? 0 : std::max(0.0, end_bounds(strokes).width());
        if (!expected.empty() && expected[0] >= 1 && size_t(expected[0]) < n &&
            gap[size_t(expected[0])] >= gap[best] - 0.1 * width)
            best = size_t(expected[0]);
        cuts.push_back(best);
    } else {
        std::vector<size_t> order(n > 1 ? n - 1 : 0);
        std::iota(order.begin(), order.end(), size_t(1));
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return gap[a] > gap[b]; });
        for (size_t i = 0; i < order.size() && int(cuts.size()) < count - 1; ++i) cuts.push_back(order[i]);
        std::sort(cuts.begin(), cuts.end());
    }
    std::vector<int> group_of(strokes.size(), -1);
    for (size_t k = 0; k < n; ++k) {
        const int g = int(std::upper_bound(cuts.begin(), cuts.end(), k) - cuts.begin());
        group_of[spans[k].index] = g;
    }
    for (size_t i = 0; i < strokes.size(); ++i)
        if (group_of[i] >= 0) out[size_t(group_of[i])].push_back(strokes[i]);
    return out;
}

ink in_square(const ink& strokes, double side)
{
    double l = 0, r = 0, t = 0, b = 0;
    bool first = true;
    for (const stroke_points& s : strokes)
        for (QPointF p : s) {
            if (first) {
                l = r = p.x();
                t = b = p.y();
                first = false;
            }
            l = std::min(l, p.x());
            r = std::max(r, p.x());
            t = std::min(t, p.y());
            b = std::max(b, p.y());
        }
    const double big = std::max({r - l, b - t, 1e-6});
    const double k = 0.8 * side / big;
    const QPointF centre((l + r) / 2, (t + b) / 2), middle(side / 2, side / 2);
    ink out;
    for (const stroke_points& s : strokes) {
        stroke_points moved;
        for (QPointF p : s) moved.push_back(middle + (p - centre) * k);
        out.push_back(moved);
    }
    return out;
}

namespace {

// The pupil's strokes traced and paired with the model's: by the ends first,
// as the shape distance does, to find which model stroke each pupil stroke
// is; then the character's turn and shear undone on those pairs, and paired
// again on the whole stroke.
struct compared {
    std::vector<traced> pupil;
    std::vector<model_line> model;
    std::vector<std::vector<double>> costs;
    pairing best;
};

compared compare(const ink& pupil_strokes, const reference& model_strokes)
{
    compared c;
    for (const stroke_points& s : pupil_strokes)
        if (!s.empty()) c.pupil.push_back(trace(s));
    for (const ref_stroke& r : model_strokes) c.model.push_back({r.from, (r.from + r.to) / 2, r.to});
    const int n = int(c.pupil.size()), m = int(c.model.size());
    into_unit_box(c.pupil, c.model);
    std::vector<ends> pe, me;
    for (const traced& t : c.pupil) pe.push_back({t.cut_from, t.cut_to});
    for (const model_line& r : c.model) me.push_back({r.from, r.to});
    align(c.pupil, c.model, cheapest_pairing(pair_costs(pe, me), n, m, unpaired_cost).column_of);
    c.costs = squared_costs(c.pupil, c.model);
    c.best = cheapest_pairing(c.costs, n, m, unpaired_squared);
    return c;
}

}  // namespace

order_check check_order(const ink& pupil_strokes, const reference& model_strokes)
{
    if (model_strokes.empty()) return {};
    const compared c = compare(pupil_strokes, model_strokes);
    const std::vector<traced>& pupil = c.pupil;
    const std::vector<model_line>& model = c.model;
    const auto& costs = c.costs;
    const pairing& best = c.best;
    const int n = int(pupil.size()), m = int(model.size());

    if (n < m) {
        std::vector<char> paired(size_t(m), false);
        for (int j : best.column_of)
            if (j >= 0) paired[size_t(j)] = true;
        for (int j = 0; j < m; ++j)
            if (!paired[size_t(j)]) return {fault::missing, j + 1};
    }
    if (n > m) return {fault::extra, 0};

    // Each cycle of the best pairing is a set of strokes written in one
    // another's turns; it is blamed only when putting them back in the
    // model's order costs clearly more than the pairing, so that noise
    // elsewhere never names a stroke that was written in its turn.
    std::vector<char> seen(size_t(n), false);
    int first_out = -1;
    for (int start = 0; start < n; ++start) {
        if (seen[size_t(start)] || best.column_of[size_t(start)] == start) continue;
        double in_turn = 0, paired = 0, spread = 0;
        int lowest = start;
        for (int i = start; i >= 0 && !seen[size_t(i)]; i = best.column_of[size_t(i)]) {
            const int j = best.column_of[size_t(i)];
            seen[size_t(i)] = true;
            if (j < 0) break;  // only when a cost was not a number
            lowest = std::min(lowest, i);
            in_turn += costs[size_t(i)][size_t(i)];
            paired += costs[size_t(i)][size_t(j)];
            spread += sq(model[size_t(i)].middle, model[size_t(j)].middle);
        }
        if (in_turn - paired > order_gain * spread + order_floor && (first_out < 0 || lowest < first_out))
            first_out = lowest;
    }
    if (first_out >= 0) return {fault::order, first_out + 1};

    for (int i = 0; i < n; ++i) {
        const traced& p = pupil[size_t(i)];
        const model_line& r = model[size_t(i)];
        const double length = dist(r.from, r.to);
        if (length < shortest_directed) continue;
        const double forward = squared_cost(p, r, false), backward = squared_cost(p, r, true);
        if (forward - backward > reversed_gain * length * length + reversed_floor) return {fault::reversed, i + 1};
    }
    return {};
}

ink in_model_order(const ink& pupil_strokes, const reference& model_strokes)
{
    const compared c = compare(pupil_strokes, model_strokes);
    const int n = int(c.pupil.size()), m = int(c.model.size());
    std::vector<int> at(size_t(m), -1);
    ink out, rest;
    std::vector<const stroke_points*> drawn;
    for (const stroke_points& s : pupil_strokes)
        if (!s.empty()) drawn.push_back(&s);
    for (int i = 0; i < n; ++i) {
        const int j = c.best.column_of[size_t(i)];
        if (j >= 0) at[size_t(j)] = i;
        else rest.push_back(*drawn[size_t(i)]);
    }
    for (int j = 0; j < m; ++j) {
        const int i = at[size_t(j)];
        if (i < 0) continue;
        stroke_points s = *drawn[size_t(i)];
        if (squared_cost(c.pupil[size_t(i)], c.model[size_t(j)], true) <
            squared_cost(c.pupil[size_t(i)], c.model[size_t(j)], false))
            std::reverse(s.begin(), s.end());
        out.push_back(s);
    }
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

double shape_distance(const ink& pupil_strokes, const reference& model_strokes)
{
    // the ends without their hooks, the character's turn and shear undone
    // on the pairs the ends give
    std::vector<traced> pupil;
    for (const stroke_points& s : pupil_strokes)
        if (!s.empty()) pupil.push_back(trace(s));
    std::vector<model_line> model;
    for (const ref_stroke& r : model_strokes) model.push_back({r.from, (r.from + r.to) / 2, r.to});
    const int n = int(pupil.size()), m = int(model.size());
    if (n == 0 && m == 0) return 0;
    into_unit_box(pupil, model);
    std::vector<ends> me;
    for (const model_line& r : model) me.push_back({r.from, r.to});
    const auto cut_ends = [&] {
        std::vector<ends> pe;
        for (const traced& t : pupil) pe.push_back({t.cut_from, t.cut_to});
        return pe;
    };
    align(pupil, model, cheapest_pairing(pair_costs(cut_ends(), me), n, m, unpaired_cost).column_of);
    return cheapest_pairing(pair_costs(cut_ends(), me), n, m, unpaired_cost).total / std::max(n, m);
}

// What the guesses and the model strokes must show before the writing counts
// as the target; measured with bench_reading (see bench/README.md).
namespace {
// the target's strokes at most this far from its model, when the recognizer
// ranked it below other guesses, or did not guess it at all
constexpr double close_enough = 0.24;
constexpr double very_close = 0.16;
// The target guessed first loses to a guess that fits this much better; guessed
// further down, it must itself fit better than every guess by this much.
constexpr double beaten_first = 0.05;
constexpr double beaten_by = -0.03;
constexpr size_t compared_guesses = 10;
// read again in the model's order: the strokes at most this far from the model
constexpr double reordered_close = 0.17;
}  // namespace

bool accepts(const QString& target, const std::vector<candidate>& guesses,
             const std::function<std::optional<double>(const QString&)>& distance_to)
{
    size_t rank = guesses.size();  // not guessed
    for (size_t i = 0; i < guesses.size(); ++i)
        if (guesses[i].text == target) {
            rank = i;
            break;
        }
    const bool first = rank == 0 && !guesses.empty();
    const std::optional<double> own = distance_to(target);
    if (!own) return first;  // without model strokes only the recognizer's first guess counts
    if (!first && *own > (rank < guesses.size() ? close_enough : very_close)) return false;
    // A guess that fits the strokes clearly better than the target is what was
    // written, even where the recognizer put the target first.
    const double margin = first ? beaten_first : beaten_by;
    const size_t upto = std::min(guesses.size(), std::max(rank, compared_guesses));
    for (size_t i = 0; i < upto; ++i) {
        if (i == rank) continue;
        const std::optional<double> other = distance_to(guesses[i].text);
        if (other && *other + margin < *own) return false;
    }
    return true;
}

bool accepts_reordered(const QString& target, const std::vector<candidate>& guesses,
                       const std::vector<candidate>& again,
                       const std::function<std::optional<double>(const QString&)>& distance_to)
{
    if (again.empty() || again[0].text != target) return false;
    const std::optional<double> own = distance_to(target);
    if (!own || *own > reordered_close) return false;
    for (const std::vector<candidate>* list : {&guesses, &again})
        for (size_t i = 0; i < std::min(list->size(), compared_guesses); ++i) {
            if ((*list)[i].text == target) continue;
            const std::optional<double> other = distance_to((*list)[i].text);
            if (other && *other + beaten_first < *own) return false;
        }
    return true;
}

QString order_line(const order_check& c, int character, int characters, int model_strokes)
{
    const QString prefix = characters > 1 ? QStringLiteral("%1もじめの ").arg(character + 1) : QString();
    switch (c.kind) {
    case fault::none:
        return {};
    case fault::missing:
        return prefix + QStringLiteral("%1かくめを わすれて いないかな").arg(c.stroke);
    case fault::extra:
        return prefix + QStringLiteral("%1かくで かく じだよ").arg(model_strokes);
    case fault::order:
        return prefix + QStringLiteral("%1かくめの かきじゅんを みてね").arg(c.stroke);
    case fault::reversed:
        return prefix + QStringLiteral("%1かくめの むきを みてね").arg(c.stroke);
    }
    return {};
}

std::vector<QString> characters_of(const QString& answer)
{
    std::vector<QString> out;
    for (int i = 0; i < answer.size(); ++i) {
        if (answer[i].isHighSurrogate() && i + 1 < answer.size() && answer[i + 1].isLowSurrogate()) {
            out.push_back(answer.mid(i, 2));
            ++i;
        } else {
            out.push_back(answer.mid(i, 1));
        }
    }
    return out;
}

}  // namespace kakijun
