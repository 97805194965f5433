// Preloaded into a program under test: every fsync and fdatasync first sleeps
// (NETFS_FSYNC_DELAY_MS, 400 ms unless told), as on a busy file server, so that
// saves of several programs overlap the way they do in a classroom.
#include <dlfcn.h>
#include <cstdlib>
#include <ctime>

namespace {

void pause_a_while()
{
    const char* v = std::getenv("NETFS_FSYNC_DELAY_MS");
    const long ms = v ? std::atol(v) : 400;
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

}

extern "C" int fsync(int fd)
{
    static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    pause_a_while();
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    pause_a_while();
    return real(fd);
}
