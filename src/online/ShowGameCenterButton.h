#pragma once
// A button on the same object sends "ButtonPressed" here.
#include "foundation/Script.h"

namespace cs {

class ShowGameCenterButton : public Script {
    CS_COMPONENT(ShowGameCenterButton, Script)
public:
    static void Messages(MessageMap<ShowGameCenterButton>& m);

    /// Opens the game service's view of the Hotspots leaderboard.
    void ButtonPressed();
};

}  // namespace cs
