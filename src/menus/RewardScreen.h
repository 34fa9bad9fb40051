#pragma once
// The scratch-off reward window. Here: open until it is dealt with, and whether it is open.
#include "foundation/Script.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class RewardScreen : public Script {
    CS_COMPONENT(RewardScreen, Script)
public:
    bool visible = false;
    bool Visible() const { return visible; }

    /// The one reward screen in the loaded scenes, or null.
    static RewardScreen* Current();
    /// Opens the window; the handle ends when it is closed.
    RoutineHandle Show();
    /// The player dealt with the window.
    void Close() { visible = false; }

private:
    Routine ShowHelper();
    static constexpr WorldRef<RewardScreen> instance{};
};

}  // namespace cs
