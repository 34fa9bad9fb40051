#pragma once
// Two rows of floor lights that run a chase while the main player's dunk bar is full.
#include <memory>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"
#include "platform/render/Material.h"

namespace cs {

class DunkRunway : public SingletonScript<DunkRunway> {
    CS_COMPONENT(DunkRunway, SingletonScript<DunkRunway>)
public:
    static void Describe(Fields<DunkRunway>& f);

    /// The rows of lights in chase order, paired by index.
    std::vector<Ref<Transform>> leftLights, rightLights;

    bool Visible() const { return visible; }
    /// Shows the runway and starts the chase.
    void Show();
    /// Marks it not visible; each light's loop hides the runway when it next looks.
    void Hide() { visible = false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ChaseHelper();
    Routine LightHelper(Ref<Transform> light, Material* mat);

    bool visible = false;
    std::vector<Material*> leftLightMats, rightLightMats;
    Subscription shoot_;
};

}  // namespace cs
