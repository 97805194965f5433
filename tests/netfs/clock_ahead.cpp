// Preloaded into a program under test: the wall clock reads NETFS_CLOCK_AHEAD_S
// seconds ahead (10 unless told), as on a PC of the classroom whose clock is off.
// File times the server gives stay as they are.
#include <dlfcn.h>
#include <sys/time.h>
#include <cstdlib>
#include <ctime>

namespace {

time_t ahead()
{
    static const time_t s = [] {
        const char* v = std::getenv("NETFS_CLOCK_AHEAD_S");
        return time_t(v ? std::atol(v) : 10);
    }();
    return s;
}

}

extern "C" int clock_gettime(clockid_t clock, timespec* t)
{
    static auto* real = reinterpret_cast<int (*)(clockid_t, timespec*)>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int r = real(clock, t);
    if (r == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE)) t->tv_sec += ahead();
    return r;
}

extern "C" int gettimeofday(timeval* tv, void* tz)
{
    static auto* real = reinterpret_cast<int (*)(timeval*, void*)>(dlsym(RTLD_NEXT, "gettimeofday"));
    const int r = real(tv, tz);
    if (r == 0) tv->tv_sec += ahead();
    return r;
}

extern "C" time_t time(time_t* out)
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    if (out) *out = t.tv_sec;
    return t.tv_sec;
}
