/*
 * Formats whole numbers with separators into caller storage and keeps labels from being rewritten
 * with the same text. Digits are collected lowest first in a scratch array, then copied out in
 * reverse.
 */
#include "ui/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/TextMesh.h"

namespace cs {

size_t NumberText::N0(double value, char* out, size_t size) {
    if (size == 0) return 0;
    if (!std::isfinite(value)) value = 0.0;
    value = std::clamp(value, -9e18, 9e18);  // rounding beyond the integer range is undefined
    long long whole = std::llround(value);
    // The longest result has 19 digits, 6 commas and a sign, 26 characters in all.
    char digits[32];
    const bool negative = whole < 0;
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
    int n = 0;
    do {
        // n counts the commas too, so each fourth slot is one: 12345 is stored as 543,21 and reads
        // back as 12,345.
        if (n % 4 == 3) digits[n++] = ',';
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative) digits[n++] = '-';
    // One slot stays free for the terminator: with size 4, 12,345 is cut to "12,".
    size_t length = 0;
    while (n > 0 && length + 1 < size) out[length++] = digits[--n];
    out[length] = '\0';
    return length;
}

std::string NumberText::N0(double value) {
    char buffer[32];
    return std::string(buffer, N0(value, buffer, sizeof buffer));
}

void NumberText::SetIfChanged(TextMesh* label, std::string_view text) {
    if (label && label->text() != text) label->SetText(std::string(text));
}

}  // namespace cs
