#pragma once
// A sound source on an object: plays one clip flat or at the object's position.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/content/Register.h"
#include "platform/core/Component.h"

namespace cs {

class AudioSource : public Behaviour {
    CS_COMPONENT(AudioSource, Behaviour)
public:
    std::shared_ptr<AudioClip> clip;  ///< a new clip stops what is playing at the next audio update
    float volume = 1.0f;              ///< 0..1
    float pitch = 1.0f;               ///< playback speed: 2 plays twice as fast and an octave higher
    bool loop = false;
    float spatialBlend = 0.0f;        ///< 0 flat, 1 at the object's position (0.5 and above count as 1)
    float minDistance = 1.0f;         ///< full volume within this distance
    float maxDistance = 500.0f;       ///< the logarithmic roll-off (min / distance) stops here
    float dopplerLevel = 1.0f;        ///< 0 switches the doppler shift off
    bool playOnAwake = true;          ///< play when enabled

    static void Describe(Fields<AudioSource>& f);

    /// Starts the clip from the position set through SetTime (the start after a Stop); a playing
    /// source starts again from the beginning.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    /// Play position in seconds.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioModule;
    int voice_ = -1;
    int backendSerial_ = 0;
    bool playing_ = false;
    float startTime_ = 0.0f;
    float time_ = 0.0f;
    AudioClip* playingClip_ = nullptr;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
};

}  // namespace cs
