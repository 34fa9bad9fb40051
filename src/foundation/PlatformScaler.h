#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Once at creation: multiplies its object's local scale by scale on the named platform, then removes itself.
class PlatformScaler : public Behaviour {
    CS_COMPONENT(PlatformScaler, Behaviour)
public:
    static void Describe(Fields<PlatformScaler>& f);
    std::string platformName;
    Vector3 scale{1, 1, 1};
    void Awake() override;
};

}  // namespace cs
