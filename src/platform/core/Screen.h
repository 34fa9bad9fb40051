#pragma once
#include "platform/core/Math.h"
#include "platform/core/WorldStatic.h"

namespace cs {

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

/// Screen facts of the current world: the render layer keeps them current (the null backend keeps
/// the set size).
struct Screen {
    struct PerWorld {
        int width = 1280;
        int height = 720;
        float dpi = 96.0f;
        Rect safeArea{0, 0, 1280, 720};
        ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
        bool fullScreen = false;
        int sleepTimeout = -2;
    };
    static constexpr WorldField<&PerWorld::width> width{};
    static constexpr WorldField<&PerWorld::height> height{};
    static constexpr WorldField<&PerWorld::dpi> dpi{};
    static constexpr WorldField<&PerWorld::safeArea> safeArea{};
    static constexpr WorldField<&PerWorld::orientation> orientation{};
    static constexpr WorldField<&PerWorld::fullScreen> fullScreen{};
    static constexpr WorldField<&PerWorld::sleepTimeout> sleepTimeout{};  ///< -1 never sleep, -2 system setting
    static void SetSize(int w, int h) {
        PerWorld& s = WorldContext::Current().Get<PerWorld>();
        s.width = w;
        s.height = h;
        s.safeArea = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    }
};

template <>
inline constexpr int kHotSlot<Screen::PerWorld> = 1;

/// Application notices of the current world that platform layers raise and the runner reads.
struct AppEvents {
    struct PerWorld {
        bool quitRequested = false;
    };
    /// The user closed the window or the platform asked the application to quit.
    static constexpr WorldField<&PerWorld::quitRequested> quitRequested{};
};

}  // namespace cs
