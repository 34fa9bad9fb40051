#pragma once
// Every dunk's slow motion: the dunking player's animation eases to a fifth of its speed, holds and
// comes back while the vignette darkens the screen edge; the start and end are announced to the HUD,
// the camera and the music.
#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"

namespace cs {

class Player;

class DunkManager : public SingletonScript<DunkManager> {
    CS_COMPONENT(DunkManager, SingletonScript<DunkManager>)
public:
    /// The dunking player: raised when a dunk's slow motion starts.
    static inline Event<Player*> dunkStartEvent;
    /// Raised when it has ended (the player may be gone by then).
    static inline Event<Player*> dunkEndEvent;

    static constexpr float kSlowSpeed = 0.2f;
    static constexpr float kSlowdownLength = 1.2f;
    static constexpr float kHoldLength = 1.5f;
    static constexpr float kReturnLength = 0.2f;

    /// Starts a slow motion of its own for the dunk; dunks may overlap.
    void Slowdown(Player* p);
    /// Ends every running slow motion at once (a new game or a quit: its dunkers are gone).
    void StopSlowdowns();
    /// Vignette opacity for a dunk speed: 0 at full speed, 0.8 at 0.4 or slower.
    static float VignetteOpacity(float dunkSpeed);

private:
    Routine SlowdownHelper(Ref<Player> player);
    /// One phase easing the dunk speed from one value to another over length seconds of real time.
    Routine EaseHelper(Ref<Player> player, float from, float to, float length, bool vignette);
    static void ApplySpeed(Player* p, float speed, bool vignette);
};

}  // namespace cs
