#pragma once
// The pause screen over a paused game: it switches what lies under its object and hands each of its
// buttons to the game manager.
#include "foundation/SingletonScript.h"

namespace cs {

class PauseScreen : public SingletonScript<PauseScreen> {
    CS_COMPONENT(PauseScreen, SingletonScript<PauseScreen>)
public:
    static void Messages(MessageMap<PauseScreen>& m);

    /// Renderers under the object on, buttons under it shown.
    void Show();
    /// Shown for a pause: it comes up in the middle, away from the header's pause button (or on a
    /// key), so its buttons take a tap at once instead of 0.2 s later.
    void ShowForPause();
    /// Renderers off, buttons hidden at once.
    void Hide();

    void ResumeButtonPressed() { Forward("ResumeButtonPressed"); }
    void RetryButtonPressed() { Forward("RetryButtonPressed"); }
    void StatsButtonPressed() { Forward("StatsButtonPressed"); }
    void ReplayButtonPressed() { Forward("ReplayButtonPressed"); }
    void QuitButtonPressed() { Forward("QuitButtonPressed"); }

    /// The scene's pause screen, or null without a log line.
    static PauseScreen* Current();

private:
    void Show(bool listenAtOnce);
    /// Sends the button's own name to the game manager's object; nothing without a game manager.
    static void Forward(const char* message);
};

}  // namespace cs
