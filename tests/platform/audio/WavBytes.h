#pragma once
// Builds WAV files in memory for the audio tests.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace cs::test {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

inline std::vector<uint8_t> FmtChunk(int format, int channels, int rate, int bits) {
    std::vector<uint8_t> c;
    c.reserve(16);  // GCC 12 at -O1 takes the first push_back into an empty vector for an overflow
    Put16(c, static_cast<uint32_t>(format));
    Put16(c, static_cast<uint32_t>(channels));
    Put32(c, static_cast<uint32_t>(rate));
    Put32(c, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(c, static_cast<uint32_t>(channels * bits / 8));
    Put16(c, static_cast<uint32_t>(bits));
    return c;
}

/// A RIFF/WAVE file of the given chunks (tag, body), each padded to an even size.
inline std::vector<uint8_t> Riff(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    for (const auto& [tag, data] : chunks) {
        PutTag(body, tag.c_str());
        Put32(body, static_cast<uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        if (data.size() % 2) body.push_back(0);
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

/// Mono 16-bit sine samples.
inline std::vector<int16_t> Sine(int rate, float seconds, float hz, float amplitude = 0.5f) {
    std::vector<int16_t> s(static_cast<size_t>(static_cast<float>(rate) * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(32767.0f * amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate)));
    return s;
}

}  // namespace cs::test
