#include "presentation/MusicManager.h"

#include "foundation/CloudPrefs.h"
#include "modes/DunkManager.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "players/Player.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"

namespace cs {

CS_REGISTER_COMPONENT(MusicManager)

namespace {
constexpr const char* kMusicKey = "Music";
constexpr float kTitleVolume = 0.4f;
}  // namespace

void MusicManager::Describe(Fields<MusicManager>& f) { f.Add("titleTrack", &MusicManager::titleTrack); }

void MusicManager::Awake() { musicOn = CloudPrefs::GetInt(kMusicKey, 1) == 1; }

void MusicManager::Start() { GrabAudioSource(); }

void MusicManager::OnEnable() {
    SingletonScript<MusicManager>::OnEnable();
    sceneLoadedMusic_ = Subscription(SceneManager::sceneLoaded, [this](SceneData*, LoadSceneMode) { GrabAudioSource(); });
    dunkEnd_ = Subscription(DunkManager::dunkEndEvent, [this](Player* p) { OnDunkEnd(p); });
}

void MusicManager::OnDisable() {
    SingletonScript<MusicManager>::OnDisable();
    sceneLoadedMusic_.Reset();
    dunkEnd_.Reset();
}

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
    CloudPrefs::SetInt(kMusicKey, musicOn ? 1 : 0);
    AudioSource* source = musicSource.get();
    if (!source) return;
    if (musicOn) {
        source->volume = kTitleVolume;
        source->Play();
    } else {
        source->Stop();
    }
}

void MusicManager::PlayMusic() {
    AudioSource* source = musicSource.get();
    if (musicOn && source && !source->isPlaying()) source->Play();
}

void MusicManager::StopMusic() {
    if (AudioSource* source = musicSource.get()) source->Stop();
}

void MusicManager::PlayTrack(const std::shared_ptr<AudioClip>& track) {
    AudioSource* source = musicSource.get();
    if (!musicOn || !source) return;
    source->volume = 0.6f;
    source->Stop();
    source->clip = track;
    source->Play();
}

void MusicManager::RevertTrack() {
    AudioSource* source = musicSource.get();
    if (!musicOn || !source || source->clip == titleTrack) return;
    source->volume = kTitleVolume;
    source->Stop();
    source->clip = titleTrack;
    source->Play();
}

void MusicManager::PlayIntense() {
    if (AudioSource* source = musicSource.get()) source->SetTime(6.2f);
}

void MusicManager::OnDunkEnd(Player* p) {
    AudioSource* source = musicSource.get();
    if (!musicOn || !source || !source->isPlaying() || MultiplayerGameManager::IsMultiplayerGame()) return;
    if (!p || GameState::i()->MainPlayer().get() != p) return;
    PlayMusic();
    PlayIntense();
}

}  // namespace cs
