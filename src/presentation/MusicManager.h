#pragma once
// The music: one source per scene (its object "Audio/Music"), the title track by default, screens'
// own tracks, the saved on/off switch and the jump to the intense part after the main player's dunk.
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
    /// The current scene's music source; reads as none once that scene is gone.
    Ref<AudioSource> musicSource;

    static constexpr float kTitleVolume = 0.4f;
    static constexpr float kTrackVolume = 0.6f;
    /// Where the title track's intense part starts, seconds.
    static constexpr float kIntenseTime = 6.2f;

    bool MusicOn() const { return musicOn; }
    AudioSource* MusicSource() const { return musicSource.get(); }
    /// Switches the music off (stopped) or on (playing at the title volume) and saves "Music".
    void Toggle();
    /// Plays the source when music is on and it is not playing.
    void PlayMusic();
    /// Stops the source, whether or not music is on.
    void StopMusic();
    /// Plays a screen's own track from its start at 0.6, when music is on.
    void PlayTrack(const std::shared_ptr<AudioClip>& track);
    /// Puts the title track back (from its start at 0.4) when music is on and another track plays.
    void RevertTrack();
    /// Jumps to the intense part.
    void PlayIntense();
    /// After a dunk of the main player, offline, the playing music jumps to the intense part.
    void dunkEndEvent(Player* p);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Takes the scene's "Audio/Music" source (a scene without one keeps the previous source).
    void GrabAudioSource();
    Subscription sceneLoaded_, dunkEnd_;
};

}  // namespace cs
