/*
 * Connects sources and the listener to one audio backend. A source gets its voice on first play
 * and keeps it until it is destroyed or the backend is swapped. Each rendered frame pushes the
 * listener and the playing sources out, advances the backend, then reads play state back into the
 * sources. Voice ids mean something only to the backend that issued them, so each is stored with a
 * serial number that is checked before reuse.
 */
#include "platform/audio/AudioModule.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace cs {

// Starting on the null backend means backend_ is never null, so the other methods use it
// unchecked.
AudioModule::AudioModule() : backend_(MakeNullAudioBackend()) {
    sources_.reserve(64);
    listeners_.reserve(4);
}

AudioModule::~AudioModule() = default;

void AudioModule::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = MakeNullAudioBackend();
    for (AudioSource* s : sources_) s->playing_ = false, s->voice_ = -1;
    backend_ = std::move(backend);
    // Only enabled sources are in the list reset above. A disabled one keeps its old voice id, and
    // the new serial stops that id from reaching the new backend.
    ++serial_;  // voices of the old backend are gone
}

bool AudioModule::UseSoundDevice() {
    std::string error;
    std::unique_ptr<OpenAlAudioBackend> device = OpenAlAudioBackend::OpenDevice(error);
    if (!device) {
        Log::Warning("Sound is off: " + error);
        return false;
    }
    SetBackend(std::move(device));
    return true;
}

AudioListener* AudioModule::listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

void AudioModule::Enabled(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

// Fills the gap with the last entry, so the order of sources is not kept.
void AudioModule::Disabled(AudioSource* s) {
    auto it = std::find(sources_.begin(), sources_.end(), s);
    if (it == sources_.end()) return;
    *it = sources_.back();
    sources_.pop_back();
}

void AudioModule::Release(AudioSource* s) {
    if (s->voice_ >= 0 && s->backendSerial_ == serial_) backend_->DestroyVoice(s->voice_);
    s->voice_ = -1;
}

// Returns false when the backend has no voice left; the id is then -1, so a later call tries
// again.
bool AudioModule::EnsureVoice(AudioSource& s) {
    if (s.voice_ >= 0 && s.backendSerial_ == serial_) return true;
    s.voice_ = backend_->CreateVoice();
    s.backendSerial_ = serial_;
    return s.voice_ >= 0;
}

void AudioModule::StartVoice(AudioSource& s) {
    if (!EnsureVoice(s)) return;
    // Forgetting the old position keeps a move made while silent from counting as speed.
    s.hasLastPosition_ = false;
    Vector3 none;
    // Settings go out before Play, so the voice starts with this source's volume, pitch and loop
    // flag.
    UpdateSource(s, 0.0f, none);
    backend_->Play(s.voice_, s.clip, s.startTime_);
    s.playing_ = true;
    s.playingClip_ = s.clip.get();
    s.time_ = s.startTime_;
    // A start position is used once; the next play begins at 0 unless SetTime sets another.
    s.startTime_ = 0.0f;
}

void AudioModule::StopVoice(AudioSource& s) {
    if (s.voice_ >= 0 && s.backendSerial_ == serial_) backend_->Stop(s.voice_);
}

void AudioModule::UpdateSource(AudioSource& s, float dt, Vector3 listenerVelocity) {
    VoiceParams p;
    p.gain = s.volume;
    p.pitch = s.pitch;
    p.loop = s.loop;
    p.positional = s.spatialBlend >= 0.5f;
    p.minDistance = s.minDistance;
    p.maxDistance = s.maxDistance;
    if (p.positional) {
        Vector3 at = s.transform()->position();
        // Moving 2 units in 0.1 s is a speed of 20; with the listener at 5 the same way and a
        // doppler level of 0.5, 7.5 is sent.
        if (s.hasLastPosition_ && dt > 0.0f) p.velocity = ((at - s.lastPosition_) / dt - listenerVelocity) * s.dopplerLevel;
        s.lastPosition_ = at;
        s.hasLastPosition_ = true;
        p.position = at;
    }
    backend_->SetParams(s.voice_, p);
}

ListenerPose AudioModule::ListenerNow(float dt, Vector3& velocity) {
    ListenerPose pose;
    velocity = {};
    AudioListener* l = listener();
    if (!l) {
        pose.gain = 0.0f;  // nobody listens
        // Without this, the next listener's first frame would measure speed from a stale position.
        hasListenerPosition_ = false;
        return pose;
    }
    Transform* t = l->transform();
    pose.position = t->position();
    pose.forward = t->forward();
    pose.up = t->up();
    pose.gain = std::clamp(AudioListener::volume.value(), 0.0f, 1.0f);
    if (hasListenerPosition_ && dt > 0.0f) velocity = (pose.position - lastListenerPosition_) / dt;
    lastListenerPosition_ = pose.position;
    hasListenerPosition_ = true;
    return pose;
}

void AudioModule::Render() {
    float dt = Time::unscaledDeltaTime;
    Vector3 listenerVelocity;
    backend_->SetListener(ListenerNow(dt, listenerVelocity));
    for (AudioSource* s : sources_)
        if (s->playing_) UpdateSource(*s, dt, listenerVelocity);
    backend_->Advance(dt);
    for (AudioSource* s : sources_) {
        if (!s->playing_) continue;
        // playingClip_ is only compared, never dereferenced, as the source may have dropped that
        // clip.
        if (s->clip.get() != s->playingClip_) {
            s->Stop();  // the clip was changed under it
            continue;
        }
        s->playing_ = backend_->IsPlaying(s->voice_);
        s->time_ = s->playing_ ? backend_->Time(s->voice_) : 0.0f;
    }
}

}  // namespace cs
