#pragma once
// Numbers as the player sees them: "n0" (thousands separators, no decimals, 12,345) and the
// clock forms. The buffer forms write into caller storage, so per-frame labels build no strings.
#include <cstddef>
#include <string>
#include <string_view>

namespace cs {

class TextMesh;

class NumberText {
public:
    /// "n0" of the value rounded to the nearest whole number (held within ±9e18; not-a-number is 0).
    static std::string N0(double value);
    /// The same into out (NUL-terminated, cut to size); returns the length written.
    static size_t N0(double value, char* out, size_t size);
    /// Sets the label's text only when it differs (no string is built when it does not).
    static void SetIfChanged(TextMesh* label, std::string_view text);
};

}  // namespace cs
