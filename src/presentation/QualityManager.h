#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace cs {

/// Picks the quality level once, when the start-up managers are made: a device below shader
/// level 30 drops to level 0, and the low levels run physics with 3 solver iterations.
class QualityManager : public Behaviour {
    CS_COMPONENT(QualityManager, Behaviour)
public:
    /// Levels at or below this count as low (no reflection, decals or full particle emission).
    static constexpr int kLowLevel = 1;
    /// Levels at or below this drop the light-ray objects as well.
    static constexpr int kMiddleLevel = 2;
    /// Solver iterations of the low levels.
    static constexpr int kLowSolverIterations = 3;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// A scene's physics settings replace the iteration count when it loads; the low levels keep 3.
    static void ApplySolverIterations();
    Subscription sceneLoaded_;
};

}  // namespace cs
