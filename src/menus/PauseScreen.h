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
    /// Sends the button's own name to the game manager's object; nothing without a game manager.
    static void Forward(const char* message);
};

}  // namespace cs
