#pragma once

namespace cs {

/// One world's clock: the values behind the Time facade (see Time.h), with their start values.
struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double timeSinceLevelLoad = 0.0;
    int frameCount = 0;
    bool inFixedTimeStep = false;
    /// Real time read now follows the monotonic clock (see Time::UseWallClock), which read
    /// wallClockOrigin seconds when realtimeSinceStartup was 0.
    bool onWallClock = false;
    double wallClockOrigin = 0.0;
};

}  // namespace cs
