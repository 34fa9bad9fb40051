/*
 * Matches pitch to the time scale late in each frame: at 0.5 a playing sound runs at half speed.
 */
#include "presentation/PitchAdjuster.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(PitchAdjuster)

void PitchAdjuster::LateUpdate() {
    AudioSource* source = GetComponent<AudioSource>();
    // A silent source keeps its last pitch until it plays.
    if (source && source->isPlaying() && source->pitch != Time::timeScale) source->pitch = Time::timeScale;
}

}  // namespace cs
