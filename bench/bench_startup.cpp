// Start-up, side by side: the program and the floor, started in turn A B A B,
// each timed from just before its process is created to its first finished paint.
// A third, the floor with a display-sized window, is only there for comparison:
// it shows what a full-screen window alone costs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "table.h"

extern char** environ;

namespace {

long long now_ns()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct sample { double ms; long long pss, rss; };

bool run_once(const std::string& exe, const char* arg, sample& out)
{
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipe_fd[0]);
    char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(arg), nullptr};
    pid_t pid = 0;
    const long long start = now_ns();
    const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(pipe_fd[1]);
    if (rc != 0) { close(pipe_fd[0]); return false; }
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(pipe_fd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(pipe_fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long painted = 0, pss = 0, rss = 0;
    const char* p = std::strstr(text.c_str(), "painted_ns=");
    if (!p || std::sscanf(p, "painted_ns=%lld pss_kib=%lld rss_kib=%lld", &painted, &pss, &rss) != 3) return false;
    out = {static_cast<double>(painted - start) / 1e6, pss, rss};
    return true;
}

}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup PROGRAM FLOOR [RUNS] [--no-header]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    const bool quiet_header = argc > 4 && std::strcmp(argv[4], "--no-header") == 0;
    setenv("FUDEMARU_STARTUP_PROBE", "1", 1);
    // the program, the floor, and for comparison the floor with its window as
    // large as the display, as the program's screens are
    constexpr int n = 3;
    std::vector<double> ms[n], pss[n], rss[n];
    const std::string exe[n] = {argv[1], argv[2], argv[2]};
    const char* arg[n] = {nullptr, nullptr, "--fill-display"};
    // one unmeasured start each, so all find the same warm caches
    for (int k = 0; k < n; ++k) { sample s{}; run_once(exe[k], arg[k], s); }
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < n; ++k) {
            sample s{};
            if (!run_once(exe[k], arg[k], s)) {
                std::fprintf(stderr, "%s gave no measurement\n", exe[k].c_str());
                return 1;
            }
            ms[k].push_back(s.ms);
            pss[k].push_back(static_cast<double>(s.pss) / 1024.0);
            rss[k].push_back(static_cast<double>(s.rss) / 1024.0);
        }
    using bench::role;
    if (!quiet_header) bench::print_header();
    bench::print_vs("start-up to cover painted: fudemaru4", ms[0], ms[1], 1.15, "ms", role::judged);
    bench::print_vs("start-up to window painted: floor (bare Qt, 800x600)", ms[1], ms[1], 1.15, "ms", role::reference);
    bench::print_vs("start-up: floor with a display-sized window", ms[2], ms[1], 1.15, "ms", role::comparison);
    bench::print_vs("memory (PSS) after start-up: fudemaru4", pss[0], pss[1], 1.25, "MiB", role::judged);
    bench::print_vs("memory (PSS) after start-up: floor (800x600)", pss[1], pss[1], 1.25, "MiB", role::reference);
    bench::print_vs("memory (PSS): floor with a display-sized window", pss[2], pss[1], 1.25, "MiB", role::comparison);
    // PSS divides shared pages among the processes mapping them, so it moves
    // with whatever else runs; resident memory counts them whole
    bench::print_vs("memory (RSS) after start-up: fudemaru4", rss[0], rss[1], 1.25, "MiB", role::comparison);
    bench::print_vs("memory (RSS): floor (800x600)", rss[1], rss[1], 1.25, "MiB", role::reference);
    bench::print_vs("memory (RSS): floor with a display-sized window", rss[2], rss[1], 1.25, "MiB", role::comparison);
    return 0;
}
