/*
 * Builds the text of content errors and runs work put off until a file's objects exist. Fail joins
 * the file, the current path and the problem through Where, and ContentError passes the result
 * through Printable, so what() holds no raw ASCII control bytes or broken UTF-8. The path is the
 * stack that PathScope pushes and pops.
 */
#include "platform/content/ReadContext.h"

namespace cs {

namespace {
/// Length of the valid UTF-8 sequence of two or more bytes at text[i], or 0.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    // Bytes 80 to C1 and F5 to FF cannot start a sequence and give 0. E2 82 AC gives 3; C3 28
    // gives 0, as 28 is no continuation byte.
    const size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    const unsigned char second = at(i + 1);
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second > 0x8F))
        return 0;  // overlong, a surrogate, or past U+10FFFF
    return n;
}

/// Text only: control characters as \u00XX, bytes that are no UTF-8 (a binary file's) as \xNN.
std::string Printable(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u < 0x7F) {
            out += text[i++];
            continue;
        }
        if (u >= 0x80) {
            if (const size_t n = Utf8Length(text, i)) {
                out.append(text, i, n);
                i += n;
                continue;
            }
            out += "\\x";
        } else {
            out += "\\u00";
        }
        out += kHex[u >> 4];
        out += kHex[u & 0xF];
        // Only the one bad byte is consumed, so decoding resumes at the next: FF 41 becomes \xFF
        // followed by A.
        ++i;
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
    // A fixup that throws ends the loop, so later ones do not run and the list is not cleared.
    for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
    fixups_.clear();
}

}  // namespace cs
