#include "platform/core/FileRotation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace cs {

namespace fs = std::filesystem;

std::string FileRotation::Rotate(const std::string& path) {
    const std::string older = path + ".1";
    std::error_code ec;
    fs::rename(path, older, ec);
    if (!ec) return "";
    // Something rename cannot replace stands at the older name: it goes when it holds nothing.
    std::error_code gone;
    if (fs::symlink_status(older, gone).type() != fs::file_type::not_found && fs::remove(older, gone)) {
        fs::rename(path, older, ec);
        if (!ec) return "";
    }
    const std::string why = ec.message();
    [[maybe_unused]] const int emptied = truncate(path.c_str(), 0);  // opens nothing: a FIFO would wait

    return why;
}

std::string FileRotation::MoveAside(const std::string& path, std::error_code& ec) {
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(target, ec))) break;
    }
    fs::rename(path, target, ec);
    return ec ? std::string() : target;
}

namespace {
/// The file at path opened to append, when it is a regular file (made when absent); -1 otherwise.
/// Opened without waiting: a FIFO with no reader fails at once rather than blocking the game.
int OpenRegular(const std::string& path, int& error) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    error = fd < 0 ? errno : 0;
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, O_APPEND) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

/// Something stands at path and it is no regular file (a link is followed to what it names).
bool NoRegularFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return !S_ISREG(st.st_mode);
    struct stat link {};
    return lstat(path.c_str(), &link) == 0 && !S_ISLNK(link.st_mode);
}
}  // namespace

FileRotation::Opened FileRotation::OpenAppending(const std::string& path) {
    Opened out;
    int error = 0;
    int fd = OpenRegular(path, error);
    if (fd < 0 && NoRegularFile(path)) {
        std::error_code ec;
        out.movedTo = MoveAside(path, ec);
        if (ec) {
            out.problem = "it is no regular file and could not be moved aside (" + ec.message() + ")";
            return out;
        }
        fd = OpenRegular(path, error);
    }
    if (fd < 0) {
        out.problem = error ? std::strerror(error) : "it is no regular file";
        return out;
    }
    out.file = fdopen(fd, "a");
    if (!out.file) {
        out.problem = std::strerror(errno);
        close(fd);
    }
    return out;
}

}  // namespace cs
