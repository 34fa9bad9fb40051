#pragma once
// Parsing content files: every failure (bad syntax, a number too big for a double, nesting too deep,
// a folder or a missing file) becomes one ContentError naming the file and the JSON path.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cs {

using Json = nlohmann::json;

/// Arrays and objects nest at most this deep in a content file (the readers recurse on them).
inline constexpr int kMaxJsonDepth = 256;

/// Parses the text of a content file; throws ContentError "file: /json/path: problem".
Json ParseContentJson(std::string_view text, const std::string& file);

/// Reads and parses a whole content file; throws ContentError when it is missing, a folder or malformed.
Json ReadJsonFile(const std::string& path);

}  // namespace cs
