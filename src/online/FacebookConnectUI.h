#pragma once
// The social-login invitation screen; nothing in the game opens it.
#include <string>

#include "ui/UIScreen.h"

namespace cs {

class TextMesh;

class FacebookConnectUI : public UIScreen {
    CS_COMPONENT(FacebookConnectUI, UIScreen)
public:
    static void Describe(Fields<FacebookConnectUI>& f);
    static void Messages(MessageMap<FacebookConnectUI>& m);
    /// The scene's one screen, or null (logged).
    static FacebookConnectUI* i();

    Ref<TextMesh> bodyText;

    void OnEnable() override;
    void OnDisable() override;
    /// Shows the screen with the dialog sound and a pop from 1.25 times its size.
    void Show() override;
    void SetText(const std::string& text);
    void ConnectPressed();
    void SkipPressed();

private:
    Routine ConnectHelper();
};

}  // namespace cs
