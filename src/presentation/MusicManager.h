#pragma once
// The music: one source per scene (the object "Audio/Music"), the title track by default, tracks
// that screens switch to and back, the player's music switch (saved as "Music") and the jump to the
// intense part after the main player's dunk.
#include <memory>

#include "foundation/SingletonScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"

namespace cs {

class Player;

class MusicManager : public SingletonScript<MusicManager> {
    CS_COMPONENT(MusicManager, SingletonScript<MusicManager>)
public:
    static void Describe(Fields<MusicManager>& f);

    std::shared_ptr<AudioClip> titleTrack;
    bool musicOn = true;
    Ref<AudioSource> musicSource;

    bool MusicOn() const { return musicOn; }
    AudioSource* MusicSource() const { return musicSource.get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Switches music off for good, or back on; saves "Music".
    void Toggle();
    /// Plays the source when music is on and it is not playing.
    void PlayMusic();
    void StopMusic();
    /// Plays track from its start at volume 0.6, when music is on.
    void PlayTrack(const std::shared_ptr<AudioClip>& track);
    /// Back to the title track, unless it is loaded already.
    void RevertTrack();
    /// Jumps to the intense part of the track (6.2 s).
    void PlayIntense();

private:
    void GrabAudioSource();
    void OnDunkEnd(Player* p);

    Subscription sceneLoadedMusic_;
    Subscription dunkEnd_;
};

}  // namespace cs
