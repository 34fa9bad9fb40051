#pragma once
// The tip dialog: one text and a continue button. A tip waits until the player dismisses it.
#include <string>

#include "platform/core/WorldStatic.h"
#include "ui/UIScreen.h"

namespace cs {

class TextMesh;

class Tutorial : public UIScreen {
    CS_COMPONENT(Tutorial, UIScreen)
public:
    static void Describe(Fields<Tutorial>& f);
    static void Messages(MessageMap<Tutorial>& m);

    /// The tip's text.
    Ref<TextMesh> bodyText;

    /// The registered dialog, else the one in the loaded scenes; none logs
    /// "Error: There needs to be exactly one Tutorial in the scene.".
    static Tutorial* i();
    /// A dialog is registered (no search).
    static bool Exists() { return instance.get() != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    /// Shows the dialog as a tip that waits for the player; a dismissed tip hides it when autoHide is set.
    void ShowWithAutoHide(bool autoHide);
    void SetText(const std::string& text);
    /// A tip is up and not yet dismissed.
    bool WaitingOnAction() const { return waitingOnAction; }
    /// The continue button.
    void ContinuePressed();

private:
    static constexpr WorldRef<Tutorial> instance{};
    bool waitingOnAction = false;
    bool autoHide = false;
};

}  // namespace cs
