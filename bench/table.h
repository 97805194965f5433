#pragma once
// One row per figure, in the same columns for every benchmark binary, so that
// ./bench/run.sh prints a single table.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double quantile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const size_t lo = size_t(pos);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

inline double median(const std::vector<double>& v) { return quantile(v, 0.5); }

// A goal is met when both the median and the 90th percentile meet it: one run
// in ten over the goal is a miss a pupil sees.
inline const char* verdict(bool median_ok, bool p90_ok)
{
    return !median_ok ? "MISSED" : !p90_ok ? "MISSED (p90)" : "ok";
}

// Pads to `width` terminal columns; CJK characters take two.
inline std::string padded(const std::string& s, size_t width)
{
    size_t cols = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        cols += len >= 3 ? 2 : 1;
        i += len;
    }
    return cols >= width ? s : s + std::string(width - cols, ' ');
}

inline void print_header()
{
    std::printf("%-52s %5s %10s %10s %10s %10s  %-14s %6s  %s\n", "figure", "n", "median", "min", "p90", "max",
                "goal", "ratio", "");
}

// A figure in milliseconds against an absolute goal; ratio = median / goal.
inline void print_ms(const std::string& name, const std::vector<double>& ms, double goal_ms)
{
    const double m = median(ms);
    const auto fmt = [](double v) {
        char b[32];
        if (v < 1.0) std::snprintf(b, sizeof b, "%.0fus", v * 1000.0);
        else std::snprintf(b, sizeof b, "%.2fms", v);
        return std::string(b);
    };
    const std::string goal = "<= " + fmt(goal_ms);
    std::printf("%s %5zu %10s %10s %10s %10s  %-14s %6.2f  %s\n", padded(name, 52).c_str(), ms.size(), fmt(m).c_str(),
                fmt(*std::min_element(ms.begin(), ms.end())).c_str(), fmt(quantile(ms, 0.9)).c_str(),
                fmt(*std::max_element(ms.begin(), ms.end())).c_str(), goal.c_str(), m / goal_ms,
                verdict(m <= goal_ms, quantile(ms, 0.9) <= goal_ms));
    std::fflush(stdout);
}

// A size in MiB, only reported, or against a goal of its own (goal_mib > 0).
inline void print_mib(const std::string& name, const std::vector<double>& mib, double goal_mib = 0)
{
    const auto fmt = [](double x) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1fMiB", x);
        return std::string(b);
    };
    const double m = median(mib);
    std::printf("%s %5zu %10s %10s %10s %10s  ", padded(name, 52).c_str(), mib.size(), fmt(m).c_str(),
                fmt(*std::min_element(mib.begin(), mib.end())).c_str(), fmt(quantile(mib, 0.9)).c_str(),
                fmt(*std::max_element(mib.begin(), mib.end())).c_str());
    if (goal_mib > 0)
        std::printf("%-14s %6.2f  %s\n", ("<= " + fmt(goal_mib)).c_str(), m / goal_mib,
                    verdict(m <= goal_mib, quantile(mib, 0.9) <= goal_mib));
    else
        std::printf("%-14s\n", "(reported)");
    std::fflush(stdout);
}

enum class role { judged, reference, comparison };

// A figure beside a reference figure; ratio = median / reference median,
// against a goal ratio, which the 90th percentiles must meet too. unit: "ms" or "MiB".
inline void print_vs(const std::string& name, const std::vector<double>& v, const std::vector<double>& ref,
                     double goal_ratio, const char* unit, role kind)
{
    const double m = median(v), r = median(ref);
    const bool p90_ok = quantile(v, 0.9) <= goal_ratio * quantile(ref, 0.9);
    const auto fmt = [unit](double x) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f%s", x, unit);
        return std::string(b);
    };
    char goal[32];
    if (kind == role::reference) std::snprintf(goal, sizeof goal, "reference");
    else if (kind == role::comparison) std::snprintf(goal, sizeof goal, "(comparison)");
    else std::snprintf(goal, sizeof goal, "<= %.2fx floor", goal_ratio);
    std::printf("%s %5zu %10s %10s %10s %10s  %-14s %6.2f  %s\n", padded(name, 52).c_str(), v.size(), fmt(m).c_str(),
                fmt(*std::min_element(v.begin(), v.end())).c_str(), fmt(quantile(v, 0.9)).c_str(),
                fmt(*std::max_element(v.begin(), v.end())).c_str(), goal, m / r,
                kind != role::judged ? "" : verdict(m / r <= goal_ratio, p90_ok));
    std::fflush(stdout);
}

}
