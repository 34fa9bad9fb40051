#pragma once
// The shooting statistics screen. Here: shown and hidden as a whole.
#include "platform/core/WorldStatic.h"
#include "ui/UIScreen.h"

namespace cs {

class StatsScreen : public UIScreen {
    CS_COMPONENT(StatsScreen, UIScreen)
public:
    /// The one StatsScreen, found on first use; none logs "Error: There needs to be exactly one StatsScreen in the scene.".
    static StatsScreen* i();
    /// The one in the loaded scenes, or null without a log line.
    static StatsScreen* Current();

private:
    static constexpr WorldRef<StatsScreen> instance{};
};

}  // namespace cs
