#pragma once
// One sound cue of a component: a clip with its volume and pitch, played through the sound pool.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace cs {

template <class C>
class Fields;

struct AudioCrumb {
    float pitch = 1.0f;
    float volume = 1.0f;
    std::shared_ptr<AudioClip> clip;

    static void Describe(Fields<AudioCrumb>& f);

    /// Plays the cue flat through the pool; silent when there is no clip or the volume is 0 or less.
    void Play() const;
    /// The same with the pitch replaced by the current time scale.
    void PlayAtTimePatch() const;
};

}  // namespace cs
