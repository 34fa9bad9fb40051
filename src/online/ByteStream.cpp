/*
 * Writes and reads one message body through a single byte buffer. The Serialize overloads append
 * to its end, and the Deserialize overloads copy from readPos_ onwards by way of Take, which
 * checks the length and moves the position. The body carries no field names or types, so a reader
 * must ask for the same types in the same order as the writer put them. A failure sticks until
 * Clear or Load, which lets a caller read a whole message and check ok() once.
 */
#include "online/ByteStream.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace cs {

static_assert(std::endian::native == std::endian::little, "the wire format is written in host order");

ByteStream::ByteStream() { buffer_.reserve(kDefaultMemoryStreamSize); }

ByteStream::ByteStream(std::span<const uint8_t> bytes) : buffer_(bytes.begin(), bytes.end()) {
    // The flag makes Remaining() 0 and every read fail, although the bytes themselves stay in the
    // buffer.
    if (buffer_.size() > kMaxMessageSize) failed_ = true;
}

void ByteStream::Clear() {
    buffer_.clear();
    readPos_ = 0;
    failed_ = nonFinite_ = false;
}

void ByteStream::Load(std::span<const uint8_t> bytes) {
    // Also resets the read position and both flags, so a stream whose last message failed can be
    // used again.
    Clear();
    buffer_.assign(bytes.begin(), bytes.end());
    if (buffer_.size() > kMaxMessageSize) failed_ = true;
}

void ByteStream::Put(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    buffer_.insert(buffer_.end(), p, p + n);
}

void ByteStream::Serialize(float value) { Put(&value, 4); }
void ByteStream::Serialize(bool value) { buffer_.push_back(value ? 1 : 0); }
void ByteStream::Serialize(int value) {
    const int32_t v = value;
    Put(&v, 4);
}
void ByteStream::Serialize(const Vector3& value) {
    Serialize(value.x);
    Serialize(value.y);
    Serialize(value.z);
}
void ByteStream::Serialize(const Quaternion& value) {
    Serialize(value.x);
    Serialize(value.y);
    Serialize(value.z);
    Serialize(value.w);
}

void ByteStream::Serialize(std::string_view value) {
    uint32_t n = static_cast<uint32_t>(value.size());
    // Low groups go first, and the top bit marks that more follow: 300 is written as 0xAC 0x02,
    // while a length below 128 takes one byte.
    while (n >= 0x80) {
        buffer_.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    buffer_.push_back(static_cast<uint8_t>(n));
    Put(value.data(), value.size());
}

bool ByteStream::Fail() {
    failed_ = true;
    return false;
}

bool ByteStream::Take(void* out, size_t n) {
    // readPos_ never passes the buffer's size, so the subtraction cannot wrap around.
    if (failed_ || buffer_.size() - readPos_ < n) return Fail();
    std::memcpy(out, buffer_.data() + readPos_, n);
    readPos_ += n;
    return true;
}

bool ByteStream::Deserialize(float& out) {
    float v;
    if (!Take(&v, 4)) return false;
    // The read still succeeds and hands the value over; the caller has to ask readNonFinite() to
    // reject it.
    if (!std::isfinite(v)) nonFinite_ = true;
    out = v;
    return true;
}

bool ByteStream::Deserialize(bool& out) {
    uint8_t b;
    if (!Take(&b, 1)) return false;
    out = b != 0;
    return true;
}

bool ByteStream::Deserialize(int& out) {
    int32_t v;
    if (!Take(&v, 4)) return false;
    out = v;
    return true;
}

bool ByteStream::Deserialize(Vector3& out) {
    // Read into a local first, so that out keeps its old value when y or z is missing.
    Vector3 v;
    if (!Deserialize(v.x) || !Deserialize(v.y) || !Deserialize(v.z)) return false;
    out = v;
    return true;
}

bool ByteStream::Deserialize(Quaternion& out) {
    Quaternion q;
    if (!Deserialize(q.x) || !Deserialize(q.y) || !Deserialize(q.z) || !Deserialize(q.w)) return false;
    out = q;
    return true;
}

bool ByteStream::Deserialize(std::string& out) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t b;
        if (shift > 28 || !Take(&b, 1)) return Fail();
        // The fifth byte may add only bits 28 to 30, so the largest length is 2147483647; a
        // continuation bit here exceeds 0x07 and fails too.
        if (shift == 28 && b > 0x07) return Fail();  // beyond a signed 32-bit length
        length |= static_cast<uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    if (length > Remaining()) return Fail();
    // The result can be longer than length, since one bad byte becomes the three bytes of U+FFFD;
    // the position below therefore moves by the length in the body.
    out = SanitizeUtf8({reinterpret_cast<const char*>(buffer_.data() + readPos_), length});
    readPos_ += length;
    return true;
}

bool ByteStream::DeserializeCount(int& count, size_t elementSize) {
    int n;
    if (!Deserialize(n)) return false;
    // Dividing avoids the overflow that count times size could cause. With 40 bytes left and
    // elements of 12, a count of 3 passes and 4 fails; an element size of 0 is taken as 1.
    if (n < 0 || static_cast<size_t>(n) > Remaining() / (elementSize ? elementSize : 1)) return Fail();
    count = n;
    return true;
}

namespace {

/// Length of the valid UTF-8 sequence at s[i], or of its longest valid prefix negated (at least 1).
int SequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) return 1;
    int need;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        // Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 cannot start a sequence, so one
        // byte is replaced.
        return -1;
    }
    for (int k = 1; k <= need; ++k) {
        if (i + k >= s.size()) return -k;
        const uint8_t b = byte(i + k);
        // The offending byte is not counted: E2 82 41 gives -2, so the first two bytes become one
        // U+FFFD and the 41 is read again as the letter A.
        if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return -k;
    }
    return need + 1;
}

}  // namespace

std::string ByteStream::SanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const int n = SequenceLength(bytes, i);
        if (n > 0) {
            out.append(bytes.substr(i, static_cast<size_t>(n)));
            i += static_cast<size_t>(n);
        } else {
            out.append("\xEF\xBF\xBD");
            i += static_cast<size_t>(-n);
        }
    }
    return out;
}

}  // namespace cs
