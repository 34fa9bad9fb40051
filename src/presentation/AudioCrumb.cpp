/*
 * Hands a cue to AudioManager, doing nothing when no manager exists.
 */
#include "presentation/AudioCrumb.h"

#include "platform/content/Fields.h"
#include "platform/core/Time.h"
#include "presentation/AudioManager.h"

namespace cs {

void AudioCrumb::Describe(Fields<AudioCrumb>& f) {
    f.Add("pitch", &AudioCrumb::pitch).Add("volume", &AudioCrumb::volume).Add("clip", &AudioCrumb::clip);
}

void AudioCrumb::Play() const {
    if (volume <= 0.0f || !clip) return;
    if (AudioManager* manager = AudioManager::i()) manager->PlayClip(clip, volume, pitch);
}

// Reads the time scale once, at the start: at half speed the cue plays at pitch 0.5 and keeps it
// if the scale changes later.
void AudioCrumb::PlayAtTimePatch() const {
    if (volume <= 0.0f || !clip) return;
    if (AudioManager* manager = AudioManager::i()) manager->PlayClip(clip, volume, Time::timeScale);
}

}  // namespace cs
