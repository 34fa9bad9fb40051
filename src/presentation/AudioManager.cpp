/*
 * Lends out sound players from a fixed pool. Each play method calls Take, which finds a disabled
 * player and enables it, then sets up its source and starts it. Nobody hands a player back:
 * AudioPlayer disables itself once its sound ends, and that makes it free again. When the pool is
 * used up, a second, capped list of emergency players fills in.
 */
#include "presentation/AudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/Log.h"
#include "platform/core/LogThrottle.h"
#include "platform/core/Time.h"
#include "presentation/AudioPlayer.h"

namespace cs {

CS_REGISTER_COMPONENT(AudioManager)

void AudioManager::Describe(Fields<AudioManager>& f) { f.Add("poolSize", &AudioManager::poolSize); }

void AudioManager::Awake() {
    // A negative poolSize would become a huge size_t, so it is raised to 0; the loop below then
    // makes no players.
    audioObjects.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    for (int n = 1; n <= poolSize; ++n) audioObjects.push_back(CreateAudioPlayer("AudioPlayer " + std::to_string(n)));
}

AudioPlayer* AudioManager::CreateAudioPlayer(const std::string& playerName) {
    GameObject* go = GameObject::Create(playerName);
    DontDestroyOnLoad(go);
    AudioPlayer* player = go->AddComponent<AudioPlayer>();
    go->transform()->SetParent(transform());
    // Disabled means free, so a new player has to start this way to be found by the search.
    player->SetEnabled(false);
    return player;
}

AudioPlayer* AudioManager::NextAvailableAudioPlayer() {
    for (const Ref<AudioPlayer>& ref : audioObjects)
        if (AudioPlayer* player = ref.get(); player && !player->enabled()) return player;
    // Every sound of a frame can find the pool empty (a flood of a peer's jumps): a line a second at most.
    static constexpr LogThrottle kPoolEmpty{};
    kPoolEmpty.Error("No available AudioClip objects!");
    return EmergencyPlayer();
}

// Prunes the list before counting, so after this call every remaining entry is a live, enabled
// player.
int AudioManager::EmergencyPlayerCount() {
    // One whose sound ended is disabled and on its way out.
    std::erase_if(emergencyPlayers_, [](const Ref<AudioPlayer>& r) {
        const AudioPlayer* p = r.get();
        return !p || !p->enabled() || p->destroyRequested();
    });
    return static_cast<int>(emergencyPlayers_.size());
}

AudioPlayer* AudioManager::EmergencyPlayer() {
    if (EmergencyPlayerCount() >= kMaxEmergencyPlayers) {
        // The count above has just pruned the list, so the front entry exists and isn't null.
        AudioPlayer* oldest = emergencyPlayers_.front().get();
        emergencyPlayers_.erase(emergencyPlayers_.begin());
        // Moved to the back because it now carries the newest sound. With players 1 to 20 busy, 1
        // is reused first and 2 is next in line.
        emergencyPlayers_.push_back(oldest);
        if (cs::AudioSource* source = oldest->AudioSource()) source->Stop();
        return oldest;
    }
    AudioPlayer* extra = CreateAudioPlayer("AudioPlayer (Emergency)");
    extra->emergency = true;
    // Still disabled here; Take enables it right away, before another count could prune it as
    // finished.
    emergencyPlayers_.push_back(extra);
    return extra;
}

AudioPlayer* AudioManager::Take() {
    AudioPlayer* player = NextAvailableAudioPlayer();
    // Enabling also turns the player's source back on, so this comes before a caller plays
    // anything.
    player->SetEnabled(true);
    // A reused player may keep this flag from PlayClipPitchAdjusted, and it would then override
    // the caller's pitch.
    player->pitchShift = false;
    return player;
}

AudioPlayer* AudioManager::PlayClip(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
    AudioPlayer* player = Take();
    cs::AudioSource* source = player->AudioSource();
    source->spatialBlend = 0.0f;
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch;
    source->Play();
    return player;
}

AudioPlayer* AudioManager::PlayClipAtPosition(const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                                              float volume, float pitch) {
    AudioPlayer* player = Take();
    // A camera left from earlier use would pull the player away from the given position in
    // LateUpdate.
    player->followCamera = nullptr;
    cs::AudioSource* source = player->AudioSource();
    source->spatialBlend = 1.0f;
    source->clip = clip;
    player->transform()->SetPosition(position);
    source->volume = volume;
    source->pitch = pitch;
    source->Play();
    return player;
}

AudioPlayer* AudioManager::PlayClipPitchAdjusted(const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                                                 float volume) {
    AudioPlayer* player = PlayClipAtPosition(clip, position, volume, 1.0f);
    player->pitchShift = true;
    return player;
}

void AudioManager::FadeClipVolume(cs::AudioSource* source, float start, float end, float length) {
    StartRoutine("FadeClipVolumeHelper", FadeClipVolumeHelper(Ref<cs::AudioSource>(source), start, end, length));
}

// Holds a Ref and looks the source up again each frame, since it may be destroyed during the fade.
// From 1 to 0 over 2 seconds, the volume at 0.5 seconds is 0.75. A length of 0 or less leaves the
// volume untouched.
Routine AudioManager::FadeClipVolumeHelper(Ref<cs::AudioSource> source, float start, float end, float length) {
    float timer = 0.0f;
    while (timer < length) {
        cs::AudioSource* s = source.get();
        if (!s) co_return;  // the source went with its object
        s->volume = Mathf::LerpUnclamped(start, end, timer / length);
        timer += Time::deltaTime;
        co_await NextFrame{};
    }
}

}  // namespace cs
