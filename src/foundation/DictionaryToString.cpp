/*
 * Turns ordered dictionaries into one line of text and back. Writing escapes the separator
 * characters in strings and joins the pairs; reading splits on ";;" first, then on "::", and only
 * then unescapes, so escaped text cannot be taken for a separator. Both parsers share ForEachPiece
 * and carry on past a bad piece, noting only the first problem.
 */
#include "foundation/DictionaryToString.h"

#include <charconv>

namespace cs {

namespace {

constexpr std::string_view kCol = "\\<col>\\";
constexpr std::string_view kSemi = "\\<semi>\\";

// The search resumes after the inserted text, so a replacement is not scanned again. from must not
// be empty.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Neither escape text contains ":" or ";", so the second pass leaves the result of the first
// intact. The key "a:b" with the value "1;2" is written as "a\<col>\b::1\<semi>\2;;".
std::string Escape(std::string s) {
    ReplaceAll(s, ":", kCol);
    ReplaceAll(s, ";", kSemi);
    return s;
}

std::string Unescape(std::string s) {
    ReplaceAll(s, kCol, ":");
    ReplaceAll(s, kSemi, ";");
    return s;
}

/// Splits at every separator, dropping empty pieces.
std::vector<std::string_view> SplitNonEmpty(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // The closing ";;" of written text puts start at text.size(); the last piece is then empty and
    // is dropped, so "a;;b;;" gives "a" and "b".
    while (start <= text.size()) {
        size_t at = text.find(separator, start);
        std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!piece.empty()) out.push_back(piece);
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    return out;
}

// Keeps the first problem only, which means a string that is not empty on entry is never changed.
void Report(std::string* error, const std::string& problem) {
    if (error && error->empty()) *error = problem;
}

// The whole text must be one int in range: "12x", " 12", "+12" and an overflowing number all fail.
bool ParseInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

/// Calls fn(key, value, hasValue, piece) for each pair piece of the text.
template <class F>
void ForEachPiece(std::string_view input, F&& fn) {
    // The views passed to fn point into input and are valid only as long as its text is. An empty
    // value, as in "a::;;", leaves one part and arrives with hasValue false; parts after the
    // second are ignored.
    for (std::string_view piece : SplitNonEmpty(input, ";;")) {
        std::vector<std::string_view> parts = SplitNonEmpty(piece, "::");
        if (parts.empty()) continue;
        fn(parts[0], parts.size() > 1 ? parts[1] : std::string_view{}, parts.size() > 1, piece);
    }
}

}  // namespace

std::string DictionaryToString::ToString(const StringDict& dictionary) {
    std::string out;
    for (const auto& [key, value] : dictionary.pairs) out += Escape(key) + "::" + Escape(value) + ";;";
    return out;
}

std::string DictionaryToString::ToString(const IntDict& dictionary) {
    std::string out;
    for (const auto& [key, value] : dictionary.pairs) out += std::to_string(key) + "::" + std::to_string(value) + ";;";
    return out;
}

StringDict DictionaryToString::Parse(std::string_view input, std::string* error) {
    StringDict out;
    // hasValue is ignored here, so "a::;;" is read back as the key "a" with an empty value.
    ForEachPiece(input, [&](std::string_view key, std::string_view value, bool, std::string_view piece) {
        if (!out.Add(Unescape(std::string(key)), Unescape(std::string(value))))
            Report(error, "repeated key in dictionary piece: " + std::string(piece));
    });
    return out;
}

IntDict DictionaryToString::ParseAsIntInt(std::string_view input, std::string* error) {
    IntDict out;
    ForEachPiece(input, [&](std::string_view key, std::string_view value, bool hasValue, std::string_view piece) {
        int k = 0, v = 0;
        // The tests run left to right, and Add is reached only when both numbers were read in
        // full.
        if (!hasValue || !ParseInt(key, k) || !ParseInt(value, v))
            Report(error, "dictionary piece is not two integers: " + std::string(piece));
        else if (!out.Add(k, v))
            Report(error, "repeated key in dictionary piece: " + std::string(piece));
    });
    return out;
}

}  // namespace cs
