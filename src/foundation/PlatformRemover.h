#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Once at creation: destroys its object when the running platform's flag is false, else removes itself.
class PlatformRemover : public Behaviour {
    CS_COMPONENT(PlatformRemover, Behaviour)
public:
    static void Describe(Fields<PlatformRemover>& f);
    bool useOnIPhone = true;
    bool useOnAndroid = true;
    bool useOnKindle = true;
    bool useOnWeb = true;
    bool useOnMac = true;
    void Awake() override;
};

}  // namespace cs
