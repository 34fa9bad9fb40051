#pragma once
// The audio step: after LateUpdate each frame it sends every playing source's settings and pose and
// the listener's pose to the backend, advances the null backend's clock and reads back which
// sources still play. Headless runs and tests use the null backend unless one is set.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace cs {

class AudioSource;
class AudioListener;

class AudioModule : public EngineModule {
public:
    AudioModule();
    ~AudioModule() override;

    /// Swaps the backend; sources playing on the old one stop.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    /// Plays through the default sound device (windowed runs); keeps the null backend with a log
    /// line when there is none. True when a device opened.
    bool UseSoundDevice();
    AudioBackend& backend() { return *backend_; }
    /// The listener sources are heard from: the first enabled one; null when there is none.
    AudioListener* listener() const;

    void Render() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void Enabled(AudioSource* s);
    void Disabled(AudioSource* s);
    void Release(AudioSource* s);
    bool EnsureVoice(AudioSource& s);
    void StartVoice(AudioSource& s);
    void StopVoice(AudioSource& s);
    void UpdateSource(AudioSource& s, float dt, Vector3 listenerVelocity);
    ListenerPose ListenerNow(float dt, Vector3& velocity);

    std::unique_ptr<AudioBackend> backend_;
    int serial_ = 1;
    std::vector<AudioSource*> sources_;      ///< enabled sources
    std::vector<AudioListener*> listeners_;  ///< enabled listeners in enable order
    Vector3 lastListenerPosition_;
    bool hasListenerPosition_ = false;
};

}  // namespace cs
