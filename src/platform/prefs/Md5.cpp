/*
 * Wraps libmd's MD5 calls: the constructor starts the context, Update feeds it and FinishHex ends
 * it, so another digest needs a new object.
 */
#include "platform/prefs/Md5.h"

namespace cs {

Md5::Md5() { MD5Init(&context_); }

void Md5::Update(std::string_view bytes) {
    MD5Update(&context_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

Md5::HexText Md5::FinishHex() {
    uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context_);
    static constexpr char kDigits[] = "0123456789abcdef";
    HexText out;
    for (size_t i = 0; i < MD5_DIGEST_LENGTH; ++i) {
        // The high half comes first: 0x3f is written as 3, then f.
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    return out;
}

std::string Md5Hex(std::string_view text) {
    Md5 md5;
    md5.Update(text);
    return std::string(View(md5.FinishHex()));
}

}  // namespace cs
