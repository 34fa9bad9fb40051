#pragma once
// The Hotspots high-score board. Here: shown and hidden as a whole.
#include "platform/core/WorldStatic.h"
#include "ui/UIScreen.h"

namespace cs {

class Scoreboard : public UIScreen {
    CS_COMPONENT(Scoreboard, UIScreen)
public:
    /// The one Scoreboard, found on first use; none logs "Error: There needs to be exactly one Scoreboard in the scene.".
    static Scoreboard* i();
    /// The one in the loaded scenes, or null without a log line.
    static Scoreboard* Current();

private:
    static constexpr WorldRef<Scoreboard> instance{};
};

}  // namespace cs
