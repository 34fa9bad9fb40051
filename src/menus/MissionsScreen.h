#pragma once
// The missions screen. Here: whether it is shown, which racks respect.
#include "foundation/Script.h"
#include "platform/core/WorldStatic.h"

namespace cs {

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

private:
    static constexpr WorldRef<MissionsScreen> instance{};
};

}  // namespace cs
