#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Pops its screen on "ShowScreen": the local scale settles from startScaleMultiplier times its rest
/// scale back to it, with overshoot, in game time. The component stays.
class BerpInScreen : public Behaviour {
    CS_COMPONENT(BerpInScreen, Behaviour)
public:
    static void Describe(Fields<BerpInScreen>& f);
    static void Messages(MessageMap<BerpInScreen>& m);

    float startScaleMultiplier = 1.2f;
    float length = 1.0f;

    /// Starts "ShowScreenHelper" toward the current scale; a show during a running pop starts a
    /// second run, whose target is the mid-way scale.
    void ShowScreen();

private:
    Routine ShowScreenHelper(Vector3 to);
};

}  // namespace cs
