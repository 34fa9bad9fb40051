#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Once at creation: moves its object by offset on the named platform, then removes itself.
class PlatformOffset : public Behaviour {
    CS_COMPONENT(PlatformOffset, Behaviour)
public:
    static void Describe(Fields<PlatformOffset>& f);
    std::string platformName;
    Vector3 offset;
    void Awake() override;
};

}  // namespace cs
