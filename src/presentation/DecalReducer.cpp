/*
 * Deletes the whole game object at start when the current quality level is kLowLevel or below;
 * otherwise it does nothing.
 */
#include "presentation/DecalReducer.h"

#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSettings.h"
#include "presentation/QualityManager.h"

namespace cs {

CS_REGISTER_COMPONENT(DecalReducer)

void DecalReducer::Start() {
    if (QualitySettings::GetQualityLevel() <= QualityManager::kLowLevel) Destroy(gameObject());
}

}  // namespace cs
