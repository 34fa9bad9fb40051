/*
 * Holds the play state of one source and leaves voices to the audio module. Play starts a voice
 * from the stored start position, and the module then updates time and play state each frame.
 * Disabling stops the sound but keeps the voice for the next play; destroying gives it back.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"

namespace cs {

CS_REGISTER_COMPONENT(AudioSource)

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip).Optional();  // the owner sets it before playing (music, ambience, baskets, flying texts)
    f.Add("volume", &AudioSource::volume);
    f.Add("pitch", &AudioSource::pitch);
    f.Add("loop", &AudioSource::loop);
    f.Add("spatialBlend", &AudioSource::spatialBlend);
    f.Add("minDistance", &AudioSource::minDistance);
    f.Add("maxDistance", &AudioSource::maxDistance);
    f.Add("dopplerLevel", &AudioSource::dopplerLevel);
    f.Add("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!clip) return;
    if (playing_) startTime_ = 0.0f;  // a playing source starts over
    // If no voice is free, playing_ stays unset and the start position is kept.
    Engine::Current().GetModule<AudioModule>().StartVoice(*this);
}

void AudioSource::Stop() {
    if (playing_)
        if (AudioModule* m = Engine::Current().FindModule<AudioModule>()) m->StopVoice(*this);
    playing_ = false;
    playingClip_ = nullptr;
    time_ = startTime_ = 0.0f;
}

float AudioSource::time() const { return time_; }

// The clip must be set first: without one the length is 0 and any position becomes 0. With a 2 s
// clip, 5 becomes 2.
void AudioSource::SetTime(float seconds) {
    float length = clip ? clip->length() : 0.0f;
    seconds = std::clamp(seconds, 0.0f, length);
    time_ = seconds;
    if (!playing_) {
        startTime_ = seconds;
        return;
    }
    if (AudioModule* m = Engine::Current().FindModule<AudioModule>()) m->backend().Seek(voice_, seconds);
}

void AudioSource::OnEnable() {
    // Joins the module's list before playing, since Render updates only listed sources.
    Engine::Current().GetModule<AudioModule>().Enabled(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioModule* m = Engine::Current().FindModule<AudioModule>()) m->Disabled(this);
}

void AudioSource::OnDestroy() {
    if (AudioModule* m = Engine::Current().FindModule<AudioModule>()) m->Release(this);
}

}  // namespace cs
