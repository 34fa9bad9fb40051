#pragma once
#include "platform/core/Clock.h"
#include "platform/core/WorldStatic.h"

namespace cs {

/// Frame time of the current world, written by the engine at the start of each frame and read by
/// game code.
struct Time {
    /// One world's clock (a member of its context: the most read state of all).
    using PerWorld = Clock;
    static constexpr WorldField<&PerWorld::deltaTime> deltaTime{};  ///< scaled frame time (the fixed step inside FixedUpdate)
    static constexpr WorldField<&PerWorld::unscaledDeltaTime> unscaledDeltaTime{};  ///< frame time before the time scale
    static constexpr WorldField<&PerWorld::timeScale> timeScale{};  ///< game code writes it; the engine never lets it reach 0
    static constexpr WorldField<&PerWorld::fixedDeltaTime> fixedDeltaTime{};
    static constexpr WorldField<&PerWorld::maximumDeltaTime> maximumDeltaTime{};
    static constexpr WorldField<&PerWorld::time> time{};  ///< scaled time since the world began
    static constexpr WorldField<&PerWorld::fixedTime> fixedTime{};
    static constexpr WorldField<&PerWorld::unscaledTime> unscaledTime{};
    static constexpr WorldField<&PerWorld::realtimeSinceStartup> realtimeSinceStartup{};  ///< the sum of unscaled deltas: deterministic headless
    static constexpr WorldField<&PerWorld::timeSinceLevelLoad> timeSinceLevelLoad{};
    static constexpr WorldField<&PerWorld::frameCount> frameCount{};
    static constexpr WorldField<&PerWorld::inFixedTimeStep> inFixedTimeStep{};

    /// Real seconds since start-up read at this moment: on a world on the wall clock the monotonic
    /// clock, between frames as well as at their start; on fixed frames (headless runs, tests) the
    /// frame's realtimeSinceStartup, so such runs repeat.
    static double RealtimeNow();
    /// Puts the current world's RealtimeNow() on the monotonic clock, continuing from its
    /// realtimeSinceStartup (the desktop game on measured frames does this).
    static void UseWallClock();

    /// Smallest time scale the engine applies.
    static constexpr float kMinTimeScale = 1e-6f;
    static float EffectiveTimeScale(float scale) { return scale < kMinTimeScale ? kMinTimeScale : scale; }
    static float EffectiveTimeScale() { return EffectiveTimeScale(timeScale); }
    /// The current world's clock back to its start.
    static void Reset() { WorldContext::Current().Get<PerWorld>() = {}; }
};

}  // namespace cs
