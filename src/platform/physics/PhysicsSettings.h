#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/content/Fields.h"

namespace cs {

/// A pair of layers that never touch.
struct LayerPair {
    int a = 0;
    int b = 0;
    static void Describe(Fields<LayerPair>& f) { f.Add("a", &LayerPair::a).Add("b", &LayerPair::b); }
};

/// Scene-wide physics settings from content, applied when the object wakes.
class PhysicsSettings : public Component {
    CS_COMPONENT(PhysicsSettings, Component)
public:
    static void Describe(Fields<PhysicsSettings>& f);
    Vector3 gravity{0, -9.81f, 0};
    int solverIterations = 6;
    bool queriesHitTriggers = true;
    std::vector<LayerPair> ignoredLayerPairs;

    void Awake() override;
};

}  // namespace cs
