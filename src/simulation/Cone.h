#pragma once
// An obstacle the Hotspots mode drops on the court: it falls into place, may slide back and forth,
// and stuns the main player who runs into it.
#include <memory>

#include "foundation/Script.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace cs {

class Cone : public Script {
    CS_COMPONENT(Cone, Script)
public:
    static void Describe(Fields<Cone>& f);

    Ref<Transform> shadowTransform;
    std::shared_ptr<AudioClip> appearClip;
    /// Shape of the fall over normalised time.
    AnimationCurve fallCurve;
    /// Slides back and forth after landing.
    bool moves = false;

    /// Fades the cone out and destroys it.
    void Die();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider* other) override;

private:
    Routine FallHelper();
    Routine MoveHelper(Vector3 from);
    Routine DieHelper();
    void UpdateShadow();

    Material* ShadowMat() const;

    /// The shadow's renderer, whose own material the cone tints.
    Ref<Renderer> shadowRenderer;
};

}  // namespace cs
