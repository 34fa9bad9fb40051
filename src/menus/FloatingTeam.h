#pragma once
// A team tile of the store's teams tab: the team's logo and a lock icon while it is locked.
#include "foundation/Script.h"

namespace cs {

class UIButton;

class FloatingTeam : public Script {
    CS_COMPONENT(FloatingTeam, Script)
public:
    static void Describe(Fields<FloatingTeam>& f);

    int teamNum = -1;
    Ref<Transform> lockTransform;
    Ref<Transform> logoTransform;
    Ref<UIButton> button;

    void Awake() override;
    /// Hides the lock icon.
    void Unlock();
    void EnableSpinning();
    void DisableSpinning();
};

}  // namespace cs
