#pragma once
// The missions screen. Here: whether it is shown, which racks respect, and the completed-mission
// presentation the end of a game waits on.
#include "foundation/Script.h"
#include "platform/core/WorldStatic.h"

namespace cs {

/// Where the missions screen lays out (the placement is not used).
enum class MissionScreenPlacement { Top = 0, Center = 1 };

class MissionsScreen : public Script {
    CS_COMPONENT(MissionsScreen, Script)
public:
    /// The screen is shown.
    bool Visible = false;

    /// One has been found and cached (no search).
    static bool Exists() { return static_cast<bool>(instance); }
    /// The screen, found among the loaded objects on first use and cached.
    static MissionsScreen* i();

    void OnEnable() override { instance = this; }
    /// Shows the completed mission; the handle ends when the screen is hidden again.
    RoutineHandle ShowCompleted(MissionScreenPlacement placement);
    void Hide() { Visible = false; }

private:
    Routine ShowCompletedHelper();

public:

private:
    static constexpr WorldRef<MissionsScreen> instance{};
};

}  // namespace cs
