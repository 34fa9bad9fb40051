/*
 * Registers two clip lists as fields; Play ignores its argument and returns null, which callers
 * must expect.
 */
#include "presentation/VoiceManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(VoiceManager)

void VoiceManager::Describe(Fields<VoiceManager>& f) {
    f.Add("readyClips", &VoiceManager::readyClips).Add("scoreClips", &VoiceManager::scoreClips);
}

AudioSource* VoiceManager::Play(VoiceType) { return nullptr; }

}  // namespace cs
