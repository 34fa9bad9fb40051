#pragma once
// The mission-level-completed dialog; nothing shows it. Done puts the mission away and quits the
// game with the title opening on the missions view.
#include "ui/UIScreen.h"

namespace cs {

class MissionLevelCompletedUI : public UIScreen {
    CS_COMPONENT(MissionLevelCompletedUI, UIScreen)
public:
    static void Messages(MessageMap<MissionLevelCompletedUI>& m);
    static MissionLevelCompletedUI* i();

    void OnEnable() override;
    void OnDisable() override;

    void DonePressed();
};

}  // namespace cs
