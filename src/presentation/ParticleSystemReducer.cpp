/*
 * Checks the quality level once at the start and cuts particle emission on levels 0 and 1.
 */
#include "presentation/ParticleSystemReducer.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "presentation/QualityManager.h"

namespace cs {

CS_REGISTER_COMPONENT(ParticleSystemReducer)

void ParticleSystemReducer::Start() {
    if (QualitySettings::GetQualityLevel() > QualityManager::kLowLevel) return;
    // Scales the authored rate, so 40 becomes 20; a second run would make it 10.
    if (ParticleSystem* ps = GetComponent<ParticleSystem>()) ps->emissionRate *= 0.5f;
}

}  // namespace cs
