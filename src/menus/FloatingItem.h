#pragma once
// A dunk tile of the store's dunks tab: its children "Logo" and "Lock".
#include "foundation/Script.h"

namespace cs {

class FloatingItem : public Script {
    CS_COMPONENT(FloatingItem, Script)
public:
    static void Describe(Fields<FloatingItem>& f);

    int id = -1;
    Ref<Transform> lockTransform;
    Ref<Transform> logoTransform;

    void Awake() override;
    void Unlock();
    void EnableSpinning();
    void DisableSpinning();
};

}  // namespace cs
