#include "platform/prefs/Md5.h"

#include <openssl/evp.h>

namespace cs {

namespace {
/// The digest, fetched from the provider once (each EVP_md5() digest fetches it again), and a
/// context kept per thread, so a digest allocates only the provider's state.
struct Md5Context {
    EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Md5Context() {
        EVP_MD_CTX_free(ctx);
        EVP_MD_free(md);
    }
};

bool Digest(std::string_view text, unsigned char* digest, unsigned int& length) {
    thread_local Md5Context c;
    if (!c.md || !c.ctx) return false;
    return EVP_DigestInit_ex2(c.ctx, c.md, nullptr) == 1 && EVP_DigestUpdate(c.ctx, text.data(), text.size()) == 1 &&
           EVP_DigestFinal_ex(c.ctx, digest, &length) == 1;
}
}  // namespace

std::string Md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!Digest(text, digest, length)) return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(static_cast<size_t>(length) * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    return out;
}

}  // namespace cs
