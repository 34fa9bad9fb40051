#include "platform/core/FileRotation.h"

#include <filesystem>
#include <fstream>
#include <system_error>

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
    std::ofstream(path, std::ios::trunc);
    return why;
}

}  // namespace cs
