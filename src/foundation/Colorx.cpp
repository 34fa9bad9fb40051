/*
 * Builds colours from 0..255 channels or hexadecimal text, and blends two colours by running each
 * channel separately through the Mathfx curves. The blend value is passed on as given, without
 * clamping here.
 */
#include "foundation/Colorx.h"

#include <string>

#include "foundation/Mathfx.h"
#include "platform/core/Log.h"

namespace cs {

Color Colorx::RGB(float r, float g, float b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

float Colorx::HexToInt(char c) {
    if (c >= '0' && c <= '9') return static_cast<float>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<float>(10 + c - 'A');
    return 0.0f;
}

Color Colorx::Hex(std::string_view text) { return Hex(text, 1.0f); }

Color Colorx::Hex(std::string_view text, float opacity) {
    // The last channel reads text[5], so shorter text must not get past this point. Characters
    // after the sixth are ignored.
    if (text.size() < 6) {
        Log::Error("Colorx.Hex needs six hexadecimal digits: \"" + std::string(text) + "\"");
        return {0, 0, 0, opacity};
    }
    // Two digits make one channel: "FF" is (16 * 15 + 15) / 255 = 1, and "80" is 128 / 255, about
    // 0.5. Digits are read from index 0, so a leading "#" would shift every channel.
    auto channel = [&](size_t i) { return (16.0f * HexToInt(text[i]) + HexToInt(text[i + 1])) / 255.0f; };
    return {channel(0), channel(2), channel(4), opacity};
}

Color Colorx::Hermite(const Color& s, const Color& e, float v) {
    return {Mathfx::Hermite(s.r, e.r, v), Mathfx::Hermite(s.g, e.g, v), Mathfx::Hermite(s.b, e.b, v),
            Mathfx::Hermite(s.a, e.a, v)};
}

Color Colorx::Berp(const Color& s, const Color& e, float v) {
    return {Mathfx::Berp(s.r, e.r, v), Mathfx::Berp(s.g, e.g, v), Mathfx::Berp(s.b, e.b, v),
            Mathfx::Hermite(s.a, e.a, v)};
}

}  // namespace cs
