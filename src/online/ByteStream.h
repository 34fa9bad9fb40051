#pragma once
// Little-endian writer and reader of one online message body: 32-bit ints and floats, one-byte
// bools, vectors (3 floats), quaternions (4 floats) and UTF-8 strings with a 7-bit-group length.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace cs {

class ByteStream {
public:
    /// Initial capacity of a writer.
    static constexpr size_t kDefaultMemoryStreamSize = 256;
    /// Longest body a reader accepts; a longer one fails its first read.
    static constexpr size_t kMaxMessageSize = 4096;

    /// A writer over an empty buffer.
    ByteStream();
    /// A reader over a copy of a received body.
    explicit ByteStream(std::span<const uint8_t> bytes);

    void Serialize(float value);
    void Serialize(bool value);
    void Serialize(int value);
    void Serialize(const Vector3& value);
    void Serialize(const Quaternion& value);
    /// The UTF-8 bytes as given, after their byte length in 7-bit groups.
    void Serialize(std::string_view value);
    void Serialize(const char* value) { Serialize(std::string_view(value)); }

    // Each read returns false, leaves out unchanged and fails the stream when the body ends first
    // (or is over kMaxMessageSize); after one failure every later read fails too.
    bool Deserialize(float& out);
    bool Deserialize(bool& out);
    bool Deserialize(int& out);
    bool Deserialize(Vector3& out);
    bool Deserialize(Quaternion& out);
    /// Fails when the length prefix is malformed or longer than the bytes left; invalid UTF-8 is
    /// replaced by U+FFFD.
    bool Deserialize(std::string& out);
    /// A count for a list of elements of elementSize bytes: fails when negative or when the list
    /// would run past the end of the body.
    bool DeserializeCount(int& count, size_t elementSize);

    /// Empty again for writing, keeping its memory for the next body.
    void Clear();
    /// A reader over a copy of a received body, in the memory this stream already has.
    void Load(std::span<const uint8_t> bytes);

    /// A copy of every byte written so far (a writer) or of the whole body (a reader).
    std::vector<uint8_t> Bytes() const { return buffer_; }
    /// The same bytes without a copy, valid until the stream changes.
    std::span<const uint8_t> View() const { return buffer_; }
    size_t Length() const { return buffer_.size(); }
    /// Bytes not read yet.
    size_t Remaining() const { return failed_ ? 0 : buffer_.size() - readPos_; }
    /// No read has failed.
    bool ok() const { return !failed_; }
    /// Some float read so far was NaN or infinite (no message of the game carries one).
    bool readNonFinite() const { return nonFinite_; }

    /// Text with every invalid UTF-8 sequence replaced by U+FFFD.
    static std::string SanitizeUtf8(std::string_view bytes);

private:
    bool Take(void* out, size_t n);
    bool Fail();
    void Put(const void* data, size_t n);

    std::vector<uint8_t> buffer_;
    size_t readPos_ = 0;
    bool failed_ = false;
    bool nonFinite_ = false;
};

}  // namespace cs
