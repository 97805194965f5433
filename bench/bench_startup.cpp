// Start-up, side by side, each program started in turn A B C ... A B C:
// the program, the floor with a window as large as the display (the reference:
// the program's screens fill the display), the floor in a small window, and the
// peers, drills of the same field packaged by the distribution. Each is timed
// from just before its process is created to its first window mapped, as the X
// server reports it; the program and the floors also to their first finished
// paint and their memory then.
//   bench_startup PROGRAM FLOOR [RUNS] [--no-header]
// BENCH_BEFORE=OTHER_PROGRAM adds another build of the program to the same
// rounds (its figures marked "before"), for a change measured in the same minutes.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define BENCH_HAVE_XCB 1
#endif

#include "table.h"

extern char** environ;

namespace {

long long now_ns()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct sample {
    double painted_ms = -1, mapped_ms = -1;
    long long pss = 0, rss = 0, uss = 0;
};

#ifdef BENCH_HAVE_XCB
// Tells when a new top-level window is mapped on the display.
struct map_watch {
    xcb_connection_t* c = nullptr;
    // display: none, no watching
    explicit map_watch(const char* display)
    {
        if (!display) return;
        c = xcb_connect(display, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            c = nullptr;
            return;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    ~map_watch()
    {
        if (c) xcb_disconnect(c);
    }
    int fd() const { return c ? xcb_get_file_descriptor(c) : -1; }
    void sync() { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
    // what the last program left (its windows unmapped and destroyed)
    void drain()
    {
        sync();
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) free(e);
    }
    // true once a window that is not a menu or tooltip has been mapped
    bool mapped()
    {
        bool seen = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect)
                seen = true;
            free(e);
        }
        return seen;
    }
};
#else
struct map_watch {
    explicit map_watch(const char*) {}
    int fd() const { return -1; }
    void sync() {}
    void drain() {}
    bool mapped() { return false; }
};
#endif

// A program that prints its paint and memory (the probe) runs to its own end;
// any other is ended once its window is mapped.
bool run_once(map_watch& x, const std::vector<std::string>& cmd, bool probed, sample& out)
{
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipe_fd[0]);
    if (!probed) posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : cmd) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (x.fd() >= 0) x.drain();
    pid_t pid = 0;
    const long long start = now_ns();
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(pipe_fd[1]);
    if (rc != 0) {
        close(pipe_fd[0]);
        return false;
    }
    std::string text;
    bool open_pipe = true;
    const long long give_up = start + 20'000'000'000LL;
    while (now_ns() < give_up) {
        if (out.mapped_ms < 0 && x.fd() >= 0 && x.mapped()) {
            out.mapped_ms = double(now_ns() - start) / 1e6;
            if (!probed) break;
        }
        if (!open_pipe) {
            // gone: whatever it mapped has reached the display by now
            if (out.mapped_ms < 0 && x.fd() >= 0) {
                x.sync();
                if (x.mapped()) out.mapped_ms = double(now_ns() - start) / 1e6;
            }
            break;
        }
        pollfd fds[2] = {{open_pipe ? pipe_fd[0] : -1, POLLIN, 0}, {x.fd(), POLLIN, 0}};
        if (poll(fds, 2, 100) < 0 && errno != EINTR) break;
        if (open_pipe && (fds[0].revents & (POLLIN | POLLHUP))) {
            char buf[256];
            const ssize_t n = read(pipe_fd[0], buf, sizeof buf);
            if (n > 0)
                text.append(buf, static_cast<size_t>(n));
            else
                open_pipe = false;
        }
    }
    close(pipe_fd[0]);
    if (!probed) kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10'000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (!probed) return out.mapped_ms >= 0;
    long long painted = 0;
    const char* p = std::strstr(text.c_str(), "painted_ns=");
    if (!p || std::sscanf(p, "painted_ns=%lld pss_kib=%lld rss_kib=%lld uss_kib=%lld", &painted, &out.pss, &out.rss,
                          &out.uss) != 4)
        return false;
    out.painted_ms = static_cast<double>(painted - start) / 1e6;
    return true;
}

bool executable(const std::string& path)
{
    return access(path.c_str(), X_OK) == 0;
}

struct program {
    std::string name;
    std::vector<std::string> cmd;
    bool probed;
    std::vector<double> painted, mapped, pss, rss, uss;
};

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
    // windows are watched on an X display only (not with the offscreen platform)
    const char* display = std::getenv("DISPLAY");
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    const bool on_x = display && *display && (!qpa || !*qpa || std::strncmp(qpa, "xcb", 3) == 0);
    map_watch x(on_x ? display : nullptr);

    std::vector<program> progs = {
        {"fudemaru4", {argv[1]}, true, {}, {}, {}, {}, {}},
        {"floor (display-sized)", {argv[2], "--full"}, true, {}, {}, {}, {}, {}},
        {"floor (800x600)", {argv[2]}, true, {}, {}, {}, {}, {}},
    };
    const char* before = std::getenv("BENCH_BEFORE");
    if (before && *before) progs.push_back({"fudemaru4, before", {before}, true, {}, {}, {}, {}, {}});
    // the peers, where installed and where windows can be watched
    if (x.fd() >= 0) {
        if (executable("/usr/bin/kanatest")) progs.push_back({"kanatest", {"/usr/bin/kanatest"}, false, {}, {}, {}, {}, {}});
        if (executable("/usr/bin/kanjidraw")) progs.push_back({"kanjidraw", {"/usr/bin/kanjidraw"}, false, {}, {}, {}, {}, {}});
        // its 24-dot kanji font is in no package of this release: the 16-dot one
        const std::string jis16 = "-misc-fixed-medium-r-normal--16-*-jisx0208.1990-0";
        if (executable("/usr/bin/kdrill"))
            progs.push_back({"kdrill",
                             {"/usr/bin/kdrill", "-xrm", "KDrill.kanjifont: " + jis16, "-xrm",
                              "KDrill.smallkanji: " + jis16},
                             false, {}, {}, {}, {}, {}});
    }
    // one unmeasured start each, so all find the same warm caches
    for (program& p : progs) {
        sample s;
        run_once(x, p.cmd, p.probed, s);
    }
    for (int i = 0; i < runs; ++i)
        for (program& p : progs) {
            sample s;
            if (!run_once(x, p.cmd, p.probed, s)) {
                std::fprintf(stderr, "%s gave no measurement\n", p.cmd[0].c_str());
                return 1;
            }
            if (p.probed) {
                p.painted.push_back(s.painted_ms);
                p.pss.push_back(double(s.pss) / 1024.0);
                p.rss.push_back(double(s.rss) / 1024.0);
                p.uss.push_back(double(s.uss) / 1024.0);
            }
            if (s.mapped_ms >= 0) p.mapped.push_back(s.mapped_ms);
        }
    using bench::role;
    if (!quiet_header) bench::print_header();
    const program &me = progs[0], &full = progs[1], &small = progs[2];
    bench::print_vs("start-up to cover painted: fudemaru4", me.painted, full.painted, 1.15, "ms", role::judged);
    const program* earlier = nullptr;
    for (const program& p : progs)
        if (p.name == "fudemaru4, before") earlier = &p;
    if (earlier)
        bench::print_vs("start-up to cover painted: fudemaru4, before", earlier->painted, full.painted, 1.15, "ms",
                        role::judged);
    bench::print_vs("start-up to window painted: floor (display-sized)", full.painted, full.painted, 1, "ms",
                    role::reference);
    bench::print_vs("start-up to window painted: floor (800x600)", small.painted, full.painted, 1, "ms",
                    role::comparison);
    // resident and private memory do not move with other processes; PSS, which
    // divides the shared pages among the processes mapping them, does
    bench::print_vs("memory (RSS) after start-up: fudemaru4", me.rss, full.rss, 1.15, "MiB", role::judged);
    if (earlier)
        bench::print_vs("memory (RSS) after start-up: fudemaru4, before", earlier->rss, full.rss, 1.15, "MiB",
                        role::judged);
    bench::print_vs("memory (RSS): floor (display-sized)", full.rss, full.rss, 1, "MiB", role::reference);
    bench::print_vs("memory (RSS): floor (800x600)", small.rss, full.rss, 1, "MiB", role::comparison);
    bench::print_vs("memory (USS, private) after start-up: fudemaru4", me.uss, full.uss, 1.15, "MiB", role::comparison);
    if (earlier)
        bench::print_vs("memory (USS) after start-up: fudemaru4, before", earlier->uss, full.uss, 1.15, "MiB",
                        role::comparison);
    bench::print_vs("memory (USS): floor (display-sized)", full.uss, full.uss, 1, "MiB", role::reference);
    bench::print_vs("memory (PSS) after start-up: fudemaru4", me.pss, full.pss, 1.15, "MiB", role::comparison);
    bench::print_vs("memory (PSS): floor (display-sized)", full.pss, full.pss, 1, "MiB", role::reference);
    if (full.mapped.empty()) {
        std::printf("%-52s (no X display to watch: window maps not timed)\n", "start-up to window mapped");
        return 0;
    }
    // the same clock for every program, the peers among them
    bench::print_vs("start-up to window mapped: fudemaru4", me.mapped, full.mapped, 1.2, "ms", role::judged);
    for (size_t k = 1; k < progs.size(); ++k)
        bench::print_vs("start-up to window mapped: " + progs[k].name, progs[k].mapped, full.mapped,
                        &progs[k] == earlier ? 1.2 : 1, "ms",
                        k == 1 ? role::reference : &progs[k] == earlier ? role::judged : role::comparison);
    return 0;
}
