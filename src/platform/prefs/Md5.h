#pragma once
#include <md5.h>

#include <array>
#include <string>
#include <string_view>

namespace cs {

/// An MD5 digest (RFC 1321, libmd's) fed in pieces, its context on the caller's stack: a digest
/// allocates nothing.
class Md5 {
public:
    /// 32 lower-case hexadecimal digits.
    using HexText = std::array<char, 32>;

    Md5();
    void Update(std::string_view bytes);
    /// The digest of everything fed; the digest is finished and takes no more bytes.
    HexText FinishHex();

private:
    MD5_CTX context_;
};

inline std::string_view View(const Md5::HexText& hex) { return {hex.data(), hex.size()}; }

/// MD5 digest of the bytes of text (UTF-8 as given) as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

}  // namespace cs
