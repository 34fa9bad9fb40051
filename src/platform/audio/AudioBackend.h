#pragma once
// Where sources sound: one interface, a null backend (keeps state, advances time by frame time)
// and OpenAL Soft (a device, or the loopback device that tests render by hand).
#include <memory>

#include "platform/core/Math.h"

namespace cs {

class AudioClip;

/// What a voice plays with; sent every frame.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool positional = false;    ///< false: flat, at the listener
    Vector3 position;           ///< world position when positional
    Vector3 velocity;           ///< relative to the listener, scaled by the doppler level
    float minDistance = 1.0f;   ///< full volume within
    float maxDistance = 500.0f; ///< the roll-off stops here
};

struct ListenerPose {
    Vector3 position;
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    float gain = 1.0f;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A new voice id (>= 0), or -1 when the backend has none left.
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    /// Starts clip from startTime seconds.
    virtual void Play(int voice, const std::shared_ptr<AudioClip>& clip, float startTime) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetParams(int voice, const VoiceParams& p) = 0;
    /// Moves the play position of a playing voice.
    virtual void Seek(int voice, float seconds) = 0;
    virtual float Time(int voice) = 0;
    virtual bool IsPlaying(int voice) = 0;
    virtual void SetListener(const ListenerPose& pose) = 0;
    /// Once per frame after the parameters: the null backend's clock.
    virtual void Advance(float /*unscaledDeltaTime*/) {}
};

/// The backend of headless runs and tests that need no samples.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();

}  // namespace cs
