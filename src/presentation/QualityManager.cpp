/*
 * Settles the quality level on waking, then keeps the physics solver's iteration count in line
 * with it after each scene load.
 */
#include "presentation/QualityManager.h"

#include <string>

#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"

namespace cs {

CS_REGISTER_COMPONENT(QualityManager)

void QualityManager::Awake() {
    // The level must be lowered before the next call, which reads it: shader level 25 gives
    // quality 0 and so 3 iterations.
    if (SystemInfo::graphicsShaderLevel < 30) QualitySettings::SetQualityLevel(0);
    ApplySolverIterations();
    Log::Info("Using quality level: " + std::to_string(QualitySettings::GetQualityLevel()));
}

void QualityManager::OnEnable() {
    sceneLoaded_ = Subscription(SceneManager::sceneLoaded, [](SceneData*, LoadSceneMode) { ApplySolverIterations(); });
}

void QualityManager::OnDisable() { sceneLoaded_.Reset(); }

void QualityManager::ApplySolverIterations() {
    // From level 2 up the scene's own count stands.
    if (QualitySettings::GetQualityLevel() <= kLowLevel) Physics::SetSolverIterationCount(kLowSolverIterations);
}

}  // namespace cs
