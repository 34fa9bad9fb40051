#pragma once
// One pooled sound player: an object with its own audio source. It is free exactly while disabled.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace cs {

class Camera;

class AudioPlayer : public Behaviour {
    CS_COMPONENT(AudioPlayer, Behaviour)
public:
    /// The source's pitch follows the time scale.
    bool pitchShift = false;
    /// When set, the player copies this camera's pose after every frame.
    Ref<Camera> followCamera;
    /// The source this player added to its object.
    Ref<cs::AudioSource> audioSource;
    /// Made because the pool was exhausted: discarded once its sound has ended.
    bool emergency = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// The player's source.
    cs::AudioSource* AudioSource() const { return audioSource.get(); }
};

}  // namespace cs
