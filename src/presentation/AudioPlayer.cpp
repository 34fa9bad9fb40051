/*
 * Wraps one audio source and reports its own end. The source is added in Awake and switched on and
 * off with the player. LateUpdate watches it and disables the player once nothing is playing,
 * which returns it to AudioManager's pool.
 */
#include "presentation/AudioPlayer.h"

#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace cs {

CS_REGISTER_COMPONENT(AudioPlayer)

void AudioPlayer::Awake() {
    cs::AudioSource* source = gameObject()->AddComponent<cs::AudioSource>();
    source->clip = nullptr;
    source->playOnAwake = false;
    source->maxDistance = 100.0f;
    source->minDistance = 50.0f;
    source->dopplerLevel = 0.0f;
    audioSource = source;
}

void AudioPlayer::OnEnable() {
    if (cs::AudioSource* source = audioSource.get()) source->SetEnabled(true);
}

void AudioPlayer::OnDisable() {
    cs::AudioSource* source = audioSource.get();
    if (!source) return;
    source->clip = nullptr;
    source->SetEnabled(false);
}

void AudioPlayer::LateUpdate() {
    cs::AudioSource* source = audioSource.get();
    if (!source) return;
    if (pitchShift) source->pitch = Time::timeScale;
    if (Camera* cam = followCamera.get()) transform()->SetPositionAndRotation(cam->transform()->position(), cam->transform()->rotation());
    // A player enabled without a playing source is freed here too, so start the sound before this
    // frame's LateUpdate.
    if (source->isPlaying()) return;
    SetEnabled(false);
    // Only emergency players are destroyed; pooled ones stay disabled until reused.
    if (emergency) Destroy(gameObject());
}

}  // namespace cs
