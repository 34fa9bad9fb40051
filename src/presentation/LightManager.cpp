/*
 * Writes one set of ambient light and fog values into the global render settings, first on waking
 * and again after each scene load while enabled.
 */
#include "presentation/LightManager.h"

#include "foundation/Colorx.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/render/RenderSettings.h"

namespace cs {

CS_REGISTER_COMPONENT(LightManager)

void LightManager::Describe(Fields<LightManager>& f) { f.Add("ambientLightColor", &LightManager::ambientLightColor); }

void LightManager::Awake() { ApplyLighting(); }

void LightManager::OnEnable() {
    // Loading a scene brings in its own render settings, so the values have to be written again
    // after each load.
    sceneLoaded_ = Subscription(SceneManager::sceneLoaded, [this](SceneData*, LoadSceneMode) { ApplyLighting(); });
}

void LightManager::OnDisable() { sceneLoaded_.Reset(); }

void LightManager::ApplyLighting() const {
    RenderSettings::ambientLight = ambientLightColor;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Colorx::Hex("6E787F");
    // Linear fog grows evenly between the two distances: none up to 100, half at 300, full from
    // 500.
    RenderSettings::fogStartDistance = kFogStart;
    RenderSettings::fogEndDistance = kFogEnd;
}

}  // namespace cs
