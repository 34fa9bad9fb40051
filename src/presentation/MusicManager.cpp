/*
 * Keeps a reference to the scene's music source and steers its clip, volume and play position.
 * GrabAudioSource refreshes that reference at the start and after each scene load, and the other
 * methods do nothing while it is empty. The saved switch gates whatever starts playback, but not
 * StopMusic or PlayIntense. Screens pair PlayTrack with RevertTrack, which brings the title track
 * back.
 */
#include "presentation/MusicManager.h"

#include "foundation/CloudPrefs.h"
#include "modes/DunkManager.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(MusicManager)

void MusicManager::Describe(Fields<MusicManager>& f) { f.Add("titleTrack", &MusicManager::titleTrack); }

// With nothing saved the default of 1 leaves music on; a saved value other than 1 means off.
void MusicManager::Awake() { musicOn = CloudPrefs::GetInt("Music", 1) == 1; }

void MusicManager::Start() { GrabAudioSource(); }

void MusicManager::OnEnable() {
    SingletonScript<MusicManager>::OnEnable();
    sceneLoaded_ = Subscription(SceneManager::sceneLoaded, [this](SceneData*, LoadSceneMode) { GrabAudioSource(); });
    dunkEnd_ = Subscription(DunkManager::dunkEndEvent, [this](Player* p) { dunkEndEvent(p); });
}

void MusicManager::OnDisable() {
    SingletonScript<MusicManager>::OnDisable();
    sceneLoaded_.Reset();
    dunkEnd_.Reset();
}

// Sets up clip and volume without starting playback, which is left to PlayMusic, Toggle or a track
// change.
void MusicManager::GrabAudioSource() {
    GameObject* music = GameObject::Find("Audio/Music");
    AudioSource* source = music ? music->GetComponent<AudioSource>() : nullptr;
    if (!source) return;
    musicSource = source;
    source->clip = titleTrack;
    source->volume = kTitleVolume;
}

void MusicManager::Toggle() {
    musicOn = !musicOn;
    CloudPrefs::SetInt("Music", musicOn ? 1 : 0);
    AudioSource* source = musicSource.get();
    if (!source) return;
    if (!musicOn) {
        source->Stop();
        return;
    }
    // The clip stays as it was, so a screen's own track would resume here at 0.4 instead of 0.6.
    source->volume = kTitleVolume;
    source->Play();
}

void MusicManager::PlayMusic() {
    AudioSource* source = musicSource.get();
    // The isPlaying test lets callers repeat this call without restarting the music.
    if (musicOn && source && !source->isPlaying()) source->Play();
}

void MusicManager::StopMusic() {
    if (AudioSource* source = musicSource.get()) source->Stop();
}

void MusicManager::PlayTrack(const std::shared_ptr<AudioClip>& track) {
    AudioSource* source = musicSource.get();
    if (!musicOn || !source) return;
    source->Stop();  // from the new track's start
    source->volume = kTrackVolume;
    source->clip = track;
    source->Play();
}

void MusicManager::RevertTrack() {
    AudioSource* source = musicSource.get();
    // When the title track is already the clip it is left alone: it plays on without a jump, or
    // stays stopped if it was stopped.
    if (!musicOn || !source || source->clip == titleTrack) return;
    source->Stop();
    source->volume = kTitleVolume;
    source->clip = titleTrack;
    source->Play();
}

void MusicManager::PlayIntense() {
    if (AudioSource* source = musicSource.get()) source->SetTime(kIntenseTime);
}

void MusicManager::dunkEndEvent(Player* p) {
    AudioSource* source = musicSource.get();
    // A source that is silent at this point stays silent; a dunk moves playing music but does not
    // start it.
    if (!musicOn || !source || !source->isPlaying() || MultiplayerGameManager::IsMultiplayerGame()) return;
    if (!p || p != GameState::i()->MainPlayer().get()) return;
    PlayMusic();
    PlayIntense();
}

}  // namespace cs
