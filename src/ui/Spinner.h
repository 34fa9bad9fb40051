#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Turns its object without end about its own position, around spinAxis taken in its local frame.
class Spinner : public Behaviour {
    CS_COMPONENT(Spinner, Behaviour)
public:
    static void Describe(Fields<Spinner>& f);

    /// Degrees per second.
    float speed = 1.0f;
    Vector3 spinAxis{0, 1, 0};
    /// True: real time (keeps turning through pause and slow motion); false: game time.
    bool scalesWithTime = true;

    void Update() override;
};

}  // namespace cs
