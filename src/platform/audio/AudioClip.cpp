/*
 * Turns WAV bytes into clips of interleaved 16-bit samples. Loading from disk and parsing from
 * memory share one chunk walker, which checks the format, converts the samples and hands them to
 * the factory that builds the clip. Failures come back as a null clip plus a message, to which the
 * outer functions add the path or name. The file loader is also registered with the asset system
 * during static initialisation.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/content/Assets.h"

namespace cs {

namespace {

constexpr size_t kMaxWavBytes = 64u << 20;  // sounds are small; larger files are refused

// WAV numbers are little-endian. The top byte is widened to unsigned first, since shifting it as
// an int could reach the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct WavFormat {
    bool found = false;
    int channels = 0, frequency = 0, bits = 0;
};

/// Reads the "fmt " chunk; false with error set when it is not plain PCM we can play.
bool ReadFormat(std::span<const uint8_t> c, WavFormat& f, std::string& error) {
    if (c.size() < 16) return error = "WAV format chunk is too short", false;
    uint16_t tag = U16(&c[0]);
    f.channels = U16(&c[2]);
    f.frequency = static_cast<int>(U32(&c[4]));
    f.bits = U16(&c[14]);
    // The sub-format sits at offset 24, so a chunk shorter than 26 bytes keeps the extensible tag
    // and is refused by the next check.
    if (tag == 0xFFFE && c.size() >= 26) tag = U16(&c[24]);  // extensible: the sub-format's first field
    if (tag != 1) return error = "WAV is not PCM (format " + std::to_string(tag) + ")", false;
    if (f.channels != 1 && f.channels != 2)
        return error = "WAV has " + std::to_string(f.channels) + " channels (1 or 2 are supported)", false;
    if (f.bits != 8 && f.bits != 16)
        return error = "WAV has " + std::to_string(f.bits) + "-bit samples (8 or 16 are supported)", false;
    if (f.frequency < 1000 || f.frequency > 192000)
        return error = "WAV sample rate " + std::to_string(f.frequency) + " is out of range", false;
    f.found = true;
    return true;
}

// Needs a format that passed ReadFormat: zero channels or bits would make the frame size zero and
// the division below invalid.
std::vector<int16_t> ConvertSamples(std::span<const uint8_t> d, const WavFormat& f) {
    size_t frameBytes = static_cast<size_t>(f.channels) * (f.bits / 8);
    // For 16-bit stereo a frame is 4 bytes, so 10 bytes hold 2 whole frames and give 4 samples.
    size_t count = (d.size() / frameBytes) * f.channels;  // a trailing partial frame is dropped
    std::vector<int16_t> out(count);
    // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    for (size_t i = 0; i < count; ++i)
        out[i] = f.bits == 8 ? static_cast<int16_t>((d[i] - 128) * 256) : static_cast<int16_t>(U16(&d[2 * i]));
    return out;
}

}  // namespace

// The name is moved from only when a clip is created, so a caller can still use it in its error
// message after a parse failure.
std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string& name, std::span<const uint8_t> bytes, std::string& problem) {
    if (bytes.size() < 12 || !Tag(&bytes[0], "RIFF") || !Tag(&bytes[8], "WAVE")) return problem = "not a WAV file", nullptr;
    WavFormat format;
    size_t at = 12;
    // The subtraction can't wrap, because at never exceeds the size here: it starts at 12 after
    // the length check, and the break below stops a step past the end.
    while (bytes.size() - at >= 8) {
        uint32_t size = U32(&bytes[at + 4]);
        // Comparing with the bytes left, rather than adding size to at, avoids overflow on a huge
        // declared size.
        if (size > bytes.size() - at - 8) return problem = "WAV chunk runs past the end of the file", nullptr;
        std::span<const uint8_t> chunk = bytes.subspan(at + 8, size);
        if (Tag(&bytes[at], "fmt ") && !ReadFormat(chunk, format, problem)) return nullptr;
        // The first data chunk ends the walk, so its format must already have been read; chunks
        // with other tags are skipped.
        if (Tag(&bytes[at], "data")) {
            if (!format.found) return problem = "WAV data comes before its format", nullptr;
            return Create(std::move(name), format.frequency, format.channels, ConvertSamples(chunk, format));
        }
        // A 5-byte chunk at 12 moves on by 8 + 5 + 1 to 26. A last odd chunk without its padding
        // byte lands one past the end.
        at += 8 + static_cast<size_t>(size) + (size & 1u);  // chunks are padded to even sizes
        if (at > bytes.size()) break;
    }
    return problem = "WAV has no sample data", nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels, std::vector<int16_t> samples) {
    // A clip's length is computed by dividing by channels and frequency, so neither may be zero.
    // An empty sample list is accepted and gives a clip of length 0.
    if ((channels != 1 && channels != 2) || frequency <= 0 || samples.size() % static_cast<size_t>(channels) != 0)
        return nullptr;
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->name_ = std::move(name);
    c->frequency_ = frequency;
    c->channels_ = channels;
    c->data_ = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes, std::string& error) {
    std::string problem;
    std::shared_ptr<AudioClip> clip = ParseWav(name, bytes, problem);
    if (!clip) error = name + ": " + problem;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) && std::filesystem::exists(path, ec)) {
        error = path + ": is not a sound file";  // a folder reads as a huge size and a failed read
        return nullptr;
    }
    // Opening at the end lets tellg give the file size before anything is allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "can't open sound '" + path + "'";
        return nullptr;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > kMaxWavBytes) {
        error = path + ": sound file is too large";
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "can't read sound '" + path + "'";
        return nullptr;
    }
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "music/hit.wav" gives the name "hit"; a leading dot is kept, so ".wav" stays whole.
    if (size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    std::string problem;
    std::shared_ptr<AudioClip> clip = ParseWav(name, bytes, problem);
    if (!clip) error = path + ": " + problem;
    return clip;
}

namespace {
[[maybe_unused]] const bool kClipLoaderRegistered = (Assets::RegisterLoader<AudioClip>(&AudioClip::LoadWavFile), true);
}

}  // namespace cs
