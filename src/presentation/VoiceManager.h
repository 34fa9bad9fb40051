#pragma once
// Announcer voice clips; playing them is not wired up.
#include <memory>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/audio/AudioClip.h"

namespace cs {

class AudioSource;

class VoiceManager : public SingletonScript<VoiceManager> {
    CS_COMPONENT(VoiceManager, SingletonScript<VoiceManager>)
public:
    /// The kind of announcement (a nested "Type" would hide the component's Type()).
    enum class VoiceType { Ready = 0, Score = 1 };

    static void Describe(Fields<VoiceManager>& f);

    std::vector<std::shared_ptr<AudioClip>> readyClips;
    std::vector<std::shared_ptr<AudioClip>> scoreClips;

    /// Plays nothing and returns no source.
    AudioSource* Play(VoiceType type);
};

}  // namespace cs
