#pragma once
// OpenAL Soft: the default output device, or the loopback device whose samples the caller renders.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace cs {

class OpenAlAudioBackend : public AudioBackend {
public:
    /// The default output device; null with error set when there is none.
    static std::unique_ptr<OpenAlAudioBackend> OpenDevice(std::string& error);
    /// A loopback device mixing stereo float samples at frequency; null with error set when the
    /// ALC_SOFT_loopback extension is missing.
    static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int frequency, std::string& error);
    ~OpenAlAudioBackend() override;

    /// Loopback only: mixes frames stereo frames (2 floats each) into out.
    void RenderSamples(float* out, int frames);
    bool isLoopback() const { return loopback_; }

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const std::shared_ptr<AudioClip>& clip, float startTime) override;
    void Stop(int voice) override;
    void SetParams(int voice, const VoiceParams& p) override;
    void Seek(int voice, float seconds) override;
    float Time(int voice) override;
    bool IsPlaying(int voice) override;
    void SetListener(const ListenerPose& pose) override;

private:
    struct Impl;
    OpenAlAudioBackend();
    std::unique_ptr<Impl> impl_;
    bool loopback_ = false;
};

}  // namespace cs
