#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Destroys its object once the clip player on it (its AudioSource) is not playing. Without one it
/// logs once and waits.
class AutoDestroy : public Behaviour {
    CS_COMPONENT(AutoDestroy, Behaviour)
public:
    void Update() override;

private:
    bool warned_ = false;
};

}  // namespace cs
