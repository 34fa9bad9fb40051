#pragma once

namespace cs {

/// Frame time, written by the engine at the start of each frame and read by game code.
struct Time {
    static inline float deltaTime = 0.0f;            ///< scaled frame time (the fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0.0f;    ///< frame time before the time scale
    static inline float timeScale = 1.0f;            ///< game code writes it; the engine never lets it reach 0
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline double time = 0.0;                 ///< scaled time since start-up
    static inline double fixedTime = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0; ///< the sum of unscaled deltas: deterministic headless
    static inline double timeSinceLevelLoad = 0.0;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    /// Smallest time scale the engine applies.
    static constexpr float kMinTimeScale = 1e-6f;
    static float EffectiveTimeScale() { return timeScale < kMinTimeScale ? kMinTimeScale : timeScale; }
    static void Reset();
};

inline void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    time = fixedTime = unscaledTime = realtimeSinceStartup = timeSinceLevelLoad = 0.0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace cs
