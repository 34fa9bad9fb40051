#pragma once
// The mission-level-completed dialog. Here: the screen and its scene instance; nothing shows it.
#include "ui/UIScreen.h"

namespace cs {

class MissionLevelCompletedUI : public UIScreen {
    CS_COMPONENT(MissionLevelCompletedUI, UIScreen)
public:
    static MissionLevelCompletedUI* i();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cs
