/*
 * Picks one crumb and leaves the clip and volume checks to it, so a pick can still be silent.
 */
#include "presentation/AudioCrumbs.h"

#include "platform/content/Fields.h"
#include "platform/core/Random.h"

namespace cs {

void AudioCrumbs::Describe(Fields<AudioCrumbs>& f) { f.Add("crumbs", &AudioCrumbs::crumbs); }

void AudioCrumbs::Play() const {
    if (crumbs.empty()) return;
    crumbs[static_cast<size_t>(Random::Range(0, static_cast<int>(crumbs.size())))].Play();
}

}  // namespace cs
