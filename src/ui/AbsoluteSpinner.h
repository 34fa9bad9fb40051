#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Turns its object without end about its own position, around spinAxis taken as a world direction.
class AbsoluteSpinner : public Behaviour {
    CS_COMPONENT(AbsoluteSpinner, Behaviour)
public:
    static void Describe(Fields<AbsoluteSpinner>& f);

    /// Degrees per second.
    float speed = 1.0f;
    Vector3 spinAxis{0, 1, 0};
    /// True: real time; false: game time.
    bool scalesWithTime = true;

    void Update() override;
};

}  // namespace cs
