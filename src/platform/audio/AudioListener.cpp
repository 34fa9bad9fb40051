/*
 * Keeps the module's listener list in enable order, so disabling the front listener hands over to
 * the next one.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioModule.h"

namespace cs {

CS_REGISTER_COMPONENT(AudioListener)

void AudioListener::OnEnable() { Engine::Current().GetModule<AudioModule>().listeners_.push_back(this); }

void AudioListener::OnDisable() {
    if (AudioModule* m = Engine::Current().FindModule<AudioModule>()) std::erase(m->listeners_, this);
}

}  // namespace cs
