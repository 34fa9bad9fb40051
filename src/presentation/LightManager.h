#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace cs {

/// Gives every scene the game's ambient light and linear distance fog, replacing the scene's own.
class LightManager : public Behaviour {
    CS_COMPONENT(LightManager, Behaviour)
public:
    static void Describe(Fields<LightManager>& f);

    /// Ambient light of every scene ("C2C2C2").
    Color ambientLightColor{194.0f / 255.0f, 194.0f / 255.0f, 194.0f / 255.0f, 1.0f};

    static constexpr float kFogStart = 100.0f;
    static constexpr float kFogEnd = 500.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyLighting() const;
    Subscription sceneLoaded_;
};

}  // namespace cs
