#pragma once
#include "platform/core/Math.h"

namespace cs {

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

/// Screen facts: the render layer keeps them current (the null backend keeps the set size).
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    static inline Rect safeArea{0, 0, 1280, 720};
    static inline ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    static inline bool fullScreen = false;
    static inline int sleepTimeout = -2;  ///< -1 never sleep, -2 system setting
    static void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    }
};

/// Application-wide notices that platform layers raise and the runner reads.
struct AppEvents {
    /// The user closed the window or the platform asked the application to quit.
    static inline bool quitRequested = false;
};

}  // namespace cs
