// Preloaded into a copy of the game (LD_PRELOAD) to make its flock calls fail as a file system
// without locks, a failing disk or a signal would: each call fails with the error CS_FLOCK_ERROR
// names (ENOLCK, EIO, EINTR), the first CS_FLOCK_FAILS calls only when that is set; later calls lock.
#include <dlfcn.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

int ErrorNamed(const char* name) {
    if (!name) return 0;
    if (std::strcmp(name, "ENOLCK") == 0) return ENOLCK;
    if (std::strcmp(name, "EIO") == 0) return EIO;
    if (std::strcmp(name, "EINTR") == 0) return EINTR;
    return 0;
}

long gCalls = 0;

}  // namespace

extern "C" int flock(int fd, int operation) {
    const int error = ErrorNamed(std::getenv("CS_FLOCK_ERROR"));
    const char* fails = std::getenv("CS_FLOCK_FAILS");
    if (error != 0 && (!fails || ++gCalls <= std::atol(fails))) {
        errno = error;
        return -1;
    }
    static auto real = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}
