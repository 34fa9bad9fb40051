#pragma once
// A sound clip: 16-bit PCM samples in memory, loaded from WAV files in the content folder.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cs {

class AudioClip {
public:
    /// A clip from interleaved 16-bit samples (channels 1 or 2); null when the shape is wrong.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels, std::vector<int16_t> samples);
    /// A clip from the bytes of a WAV file (PCM, 8 or 16 bits, mono or stereo); null with error set
    /// when the file is malformed.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes, std::string& error);
    /// Reads a WAV file; null with error set when it can't be read or is malformed.
    static std::shared_ptr<AudioClip> LoadWavFile(const std::string& path, std::string& error);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    int samples() const { return static_cast<int>(data_.size()) / channels_; }
    /// Seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    /// Interleaved 16-bit samples.
    const std::vector<int16_t>& data() const { return data_; }

private:
    AudioClip() = default;
    static std::shared_ptr<AudioClip> ParseWav(std::string& name, std::span<const uint8_t> bytes, std::string& problem);
    std::string name_;
    int frequency_ = 44100;
    int channels_ = 1;
    std::vector<int16_t> data_;
};

}  // namespace cs
