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

inline void print_header()
{
    std::printf("%-50s %5s %10s %10s %10s %10s  %-14s %6s  %s\n", "figure", "n", "median", "min", "p90", "max",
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
    std::printf("%-50s %5zu %10s %10s %10s %10s  %-14s %6.2f  %s\n", name.c_str(), ms.size(), fmt(m).c_str(),
                fmt(*std::min_element(ms.begin(), ms.end())).c_str(), fmt(quantile(ms, 0.9)).c_str(),
                fmt(*std::max_element(ms.begin(), ms.end())).c_str(), goal.c_str(), m / goal_ms,
                m <= goal_ms ? "ok" : "MISSED");
    std::fflush(stdout);
}

// A figure beside a reference figure; ratio = median / reference median,
// against a goal ratio. unit: "ms" or "MiB".
inline void print_vs(const std::string& name, const std::vector<double>& v, const std::vector<double>& ref,
                     double goal_ratio, const char* unit, bool is_reference)
{
    const double m = median(v), r = median(ref);
    const auto fmt = [unit](double x) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f%s", x, unit);
        return std::string(b);
    };
    char goal[32];
    if (is_reference) std::snprintf(goal, sizeof goal, "reference");
    else std::snprintf(goal, sizeof goal, "<= %.2fx floor", goal_ratio);
    std::printf("%-50s %5zu %10s %10s %10s %10s  %-14s %6.2f  %s\n", name.c_str(), v.size(), fmt(m).c_str(),
                fmt(*std::min_element(v.begin(), v.end())).c_str(), fmt(quantile(v, 0.9)).c_str(),
                fmt(*std::max_element(v.begin(), v.end())).c_str(), goal, m / r,
                is_reference ? "" : (m / r <= goal_ratio ? "ok" : "MISSED"));
    std::fflush(stdout);
}

}
