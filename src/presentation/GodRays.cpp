/*
 * Start compares the current quality level with the middle level, 2: levels 0 to 2 destroy the
 * object, level 3 keeps it.
 */
#include "presentation/GodRays.h"

#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSettings.h"
#include "presentation/QualityManager.h"

namespace cs {

CS_REGISTER_COMPONENT(GodRays)

void GodRays::Start() {
    if (QualitySettings::GetQualityLevel() <= QualityManager::kMiddleLevel) Destroy(gameObject());
}

}  // namespace cs
