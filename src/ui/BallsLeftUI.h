#pragma once
#include <vector>

#include "ui/UIScreen.h"

namespace cs {

/// A three-ball counter: ball i shows while visibleBalls is above i.
class BallsLeftUI : public UIScreen {
    CS_COMPONENT(BallsLeftUI, UIScreen)
public:
    static void Describe(Fields<BallsLeftUI>& f);
    static BallsLeftUI* i();

    std::vector<Ref<Transform>> balls;
    int visibleBalls = 3;

    void OnEnable() override;
    void OnDisable() override;
    void Show() override;
    void Reset() { visibleBalls = 3; }
    void UpdateUI();
};

}  // namespace cs
