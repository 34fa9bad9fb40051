#pragma once
#include <string>
#include <string_view>

namespace cs {

/// MD5 digest of the bytes of text (UTF-8 as given) as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

}  // namespace cs
