#include "platform/content/ReadContext.h"

namespace cs {

std::string ReadContext::Path() const {
    if (path_.empty()) return "/";
    std::string p;
    for (const std::string& s : path_) {
        p += '/';
        p += s;
    }
    return p;
}

std::string ReadContext::Where(std::string_view problem) const {
    return file_ + ": " + Path() + ": " + std::string(problem);
}

void ReadContext::Fail(std::string_view problem) const { throw ContentError(Where(problem)); }

void ReadContext::RunFixups() {
    for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
    fixups_.clear();
}

}  // namespace cs
