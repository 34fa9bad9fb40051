#pragma once
// The controller of an opening scene: platform sign-in, landscape, the logo for 4 s or until a tap,
// a fade to black, then the title scene "Hangar".
#include "foundation/Script.h"

namespace cs {

class IntroManager : public Script {
    CS_COMPONENT(IntroManager, Script)
public:
    static void Describe(Fields<IntroManager>& f);

    Ref<Transform> logoTrans;
    /// True while the 4 s logo time runs.
    bool animating = false;

    void Awake() override;
    void Start() override;

private:
    Routine IntroHelper();
    Routine LogoTimerHelper();
    Routine LogoPopHelper();
};

}  // namespace cs
