// Preloaded into a copy of the game (LD_PRELOAD) to kill it as a power cut or SIGKILL would: the
// writes and syncs of the preference store (prefs.db and its journal files) are counted from the
// start of the run, and the one numbered CS_KILL_AT (from 1) is never made: the process is killed
// just before it. Without CS_KILL_AT nothing is killed; either way, a run that ends by itself writes
// its count to the file CS_KILL_COUNT, so a test learns how many points there are to kill at.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long gCount = 0;

bool IsStoreFile(int fd) {
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    const char* name = std::strrchr(path, '/');
    return name && std::strncmp(name + 1, "prefs.db", 8) == 0;
}

/// Counts one write or sync of fd; kills the process when it is the one asked for.
void Count(int fd) {
    if (!IsStoreFile(fd)) return;
    ++gCount;
    const char* at = std::getenv("CS_KILL_AT");
    if (at && std::atol(at) == gCount) raise(SIGKILL);
}

template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct ReportCount {
    ~ReportCount() {
        const char* file = std::getenv("CS_KILL_COUNT");
        if (!file) return;
        if (std::FILE* f = std::fopen(file, "w")) {
            std::fprintf(f, "%ld\n", gCount);
            std::fclose(f);
        }
    }
} reportCount;

}  // namespace

extern "C" {

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    Count(fd);
    static auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return real(fd, buf, n, at);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    Count(fd);
    static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return real(fd, buf, n, at);
}

ssize_t write(int fd, const void* buf, size_t n) {
    if (fd > 2) Count(fd);
    static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, buf, n);
}

int fsync(int fd) {
    Count(fd);
    static auto real = Real<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    Count(fd);
    static auto real = Real<int (*)(int)>("fdatasync");
    return real(fd);
}

int ftruncate(int fd, off_t length) {
    Count(fd);
    static auto real = Real<int (*)(int, off_t)>("ftruncate");
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    Count(fd);
    static auto real = Real<int (*)(int, off64_t)>("ftruncate64");
    return real(fd, length);
}

}  // extern "C"
