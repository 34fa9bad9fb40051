#pragma once
// Colours from hexadecimal text and colour blends; channels are floats in 0..1.
#include <string_view>

#include "platform/core/Math.h"

namespace cs {

class Colorx {
public:
    static constexpr Color transparentWhite{1, 1, 1, 0};
    static constexpr Color transparentBlack{0, 0, 0, 0};

    /// (r/255, g/255, b/255, a): alpha is not divided.
    static Color RGB(float r, float g, float b, float a);
    /// Colour of six digits RRGGBB (upper-case; other characters read as 0), alpha 1. Text shorter than
    /// six characters logs and gives black with that alpha.
    static Color Hex(std::string_view text);
    static Color Hex(std::string_view text, float opacity);
    /// The value of one hex digit: "0"-"9", "A"-"F"; any other character is 0.
    static float HexToInt(char character);
    static Color Hermite(const Color& start, const Color& end, float value);
    /// Berp on red, green and blue; Hermite on alpha.
    static Color Berp(const Color& start, const Color& end, float value);
};

}  // namespace cs
