#pragma once
// The application as the current world sees it: quitting and suspension.
#include "platform/core/WorldStatic.h"

namespace cs {

class Application {
public:
    struct PerWorld {
        bool paused = false;
    };
    /// Ends the run loop after the current frame (window and headless runs); OnApplicationQuit follows.
    static void Quit();
    /// Quit was asked for, by the game or by the platform (the window was closed).
    static bool isQuitting();
    /// The platform suspends (true) or resumes (false) the application: minimised, focus lost.
    /// Every active component hears OnApplicationPause once per change.
    static void SetPaused(bool paused);
    static bool isPaused();
};

}  // namespace cs
