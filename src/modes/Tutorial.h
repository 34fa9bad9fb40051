#pragma once
// The tip dialog: one text and a continue button. The tutorial and the shooting modes' first-game
// guidance show a tip with it and wait until the player dismisses it.
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "ui/UIScreen.h"

namespace cs {

class TextMesh;

class Tutorial : public UIScreen {
    CS_COMPONENT(Tutorial, UIScreen)
public:
    static void Describe(Fields<Tutorial>& f);
    static void Messages(MessageMap<Tutorial>& m);

    /// The registered dialog, else the first loaded one; none logs and gives null.
    static Tutorial* i();
    /// Whether a dialog is registered (no search, no log line).
    static bool Exists();
    /// A registered dialog is on screen: the controls start nothing new under it.
    static bool Showing();

    /// The tip's text.
    Ref<TextMesh> bodyText;
    /// The panel that pops in.
    Ref<Transform> dialogTransform;
    /// Kept with the content; no behaviour reads it.
    AnimationCurve slideInCurve;
    /// A tip is up and not yet dismissed.
    bool waitingOnAction = false;
    /// Dismissing the tip hides the dialog.
    bool autoHide = false;

    bool WaitingOnAction() const { return waitingOnAction; }

    void OnEnable() override;
    void OnDisable() override;

    /// Shows the dialog as a tip that waits for the player.
    void ShowWithAutoHide(bool a);
    void SetText(const std::string& text);
    /// The continue button's target.
    void ContinuePressed();
};

}  // namespace cs
