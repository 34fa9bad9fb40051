#pragma once
// The pool of sound players every short sound of the game plays through; made once at start-up.
#include <memory>
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace cs {

class AudioPlayer;
class AudioSource;

class AudioManager : public SingletonScript<AudioManager> {
    CS_COMPONENT(AudioManager, SingletonScript<AudioManager>)
public:
    static void Describe(Fields<AudioManager>& f);

    /// Players made at creation.
    int poolSize = 20;
    /// The pooled players in creation order.
    std::vector<Ref<AudioPlayer>> audioObjects;

    void Awake() override;

    /// Plays the clip flat on a free player.
    AudioPlayer* PlayClip(const std::shared_ptr<AudioClip>& clip, float volume, float pitch);
    /// Plays the clip at a world position on a free player.
    AudioPlayer* PlayClipAtPosition(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume,
                                    float pitch);
    /// As PlayClipAtPosition at pitch 1, the pitch then following the time scale.
    AudioPlayer* PlayClipPitchAdjusted(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume);
    /// Moves the source's volume from start toward end over length scaled seconds (the end value itself
    /// is not set).
    void FadeClipVolume(cs::AudioSource* source, float start, float end, float length);

    /// Emergency players live at most this many at once; past it the oldest one plays the new sound.
    static constexpr int kMaxEmergencyPlayers = 20;

    /// The first free player, else an emergency player outside the pool when all are busy: a new one,
    /// or the oldest one cut short once kMaxEmergencyPlayers are playing.
    AudioPlayer* NextAvailableAudioPlayer();
    /// How many emergency players are playing.
    int EmergencyPlayerCount();
    /// A new disabled player on its own kept object under this manager.
    AudioPlayer* CreateAudioPlayer(const std::string& playerName);

private:
    AudioPlayer* Take();
    AudioPlayer* EmergencyPlayer();
    std::vector<Ref<AudioPlayer>> emergencyPlayers_;
    Routine FadeClipVolumeHelper(Ref<cs::AudioSource> source, float start, float end, float length);
};

}  // namespace cs
