#pragma once
// The banner that tells the player the online flow is searching or connecting: it slides in from
// above with its message and slides out when the flow resets, the main menu shows or a game starts.
#include <string>

#include "foundation/SingletonScript.h"

namespace cs {

class TextMesh;

class ConnectingUI : public SingletonScript<ConnectingUI> {
    CS_COMPONENT(ConnectingUI, SingletonScript<ConnectingUI>)
public:
    static void Describe(Fields<ConnectingUI>& f);

    /// The banner's text label.
    Ref<TextMesh> mainText;
    bool visible = false;
    /// The banner's world position when it was created.
    Vector3 startPos;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shows the message and slides the banner in from above (again, when it already shows).
    void Show(const std::string& message);
    /// Slides the banner out, then hides it.
    void Hide();
    bool Visible() const { return visible; }

private:
    Routine HideHelper();
    void Listen();

    /// The slide out is running (the banner still counts as visible until it ends).
    bool hiding_ = false;
    Subscription connecting_, leave_, mainMenu_, newGame_;
};

}  // namespace cs
