#pragma once
// The pause screen. Here: shown and hidden as a whole (every renderer and button under it).
#include "platform/core/WorldStatic.h"
#include "ui/UIScreen.h"

namespace cs {

class PauseScreen : public UIScreen {
    CS_COMPONENT(PauseScreen, UIScreen)
public:
    /// The one PauseScreen, found on first use; none logs "Error: There needs to be exactly one PauseScreen in the scene.".
    static PauseScreen* i();
    /// The one in the loaded scenes, or null without a log line.
    static PauseScreen* Current();

private:
    static constexpr WorldRef<PauseScreen> instance{};
};

}  // namespace cs
