#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// At start grows the bounding box of its object's own mesh by scaleVector, so the renderer is not
/// culled while the shape moves outside its first box.
class ExpandBounds : public Behaviour {
    CS_COMPONENT(ExpandBounds, Behaviour)
public:
    static void Describe(Fields<ExpandBounds>& f);
    Vector3 scaleVector;

    void Start() override;
};

}  // namespace cs
