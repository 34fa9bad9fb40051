#include "platform/content/ReadContext.h"

namespace cs {

namespace {
std::string Printable(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            out += c;
            continue;
        }
        out += "\\u00";
        out += kHex[u >> 4];
        out += kHex[u & 0xF];
    }
    return out;
}
}  // namespace

ContentError::ContentError(std::string_view message) : std::runtime_error(Printable(message)) {}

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
