#pragma once
#include "ui/UIButton.h"

namespace cs {

/// The HUD's pause button; its handlers (and those of the pause and end screens that forward to it)
/// play the click and pass the same message on to the game manager.
class PauseButton : public UIButton {
    CS_COMPONENT(PauseButton, UIButton)
public:
    static void Describe(Fields<PauseButton>& f);
    static void Messages(MessageMap<PauseButton>& m);
    static PauseButton* i();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Pause() { Forward("Pause"); }
    void ResumeButtonPressed() { Forward("ResumeButtonPressed"); }
    void RetryButtonPressed() { Forward("RetryButtonPressed"); }
    void ReplayButtonPressed() { Forward("ReplayButtonPressed"); }
    void StatsButtonPressed() { Forward("StatsButtonPressed"); }
    void QuitButtonPressed() { Forward("QuitButtonPressed"); }

private:
    void Forward(const char* message);
};

}  // namespace cs
