#pragma once
// A modal panel with a title, a body and one or two buttons; each button is bound by its object's
// name ("Button 1", "Cancel Button") to a target and a method that receives the dialog.
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Script.h"
#include "platform/anim/AnimationCurve.h"

namespace cs {

class TextMesh;
class UIButton;

class Dialog : public Script {
    CS_COMPONENT(Dialog, Script)
public:
    static void Describe(Fields<Dialog>& f);
    static void Messages(MessageMap<Dialog>& m);

    /// The binding of one button.
    struct ButtonEvent {
        Ref<GameObject> target;
        std::string messageName;
    };

    Ref<TextMesh> titleText;
    Ref<TextMesh> bodyText;
    /// Button labels in button order.
    std::vector<Ref<TextMesh>> buttonText;
    /// The panel that slides and turns in.
    Ref<Transform> dialogTransform;
    /// Easing of the slide-in over 0..1.
    AnimationCurve slideInCurve;
    /// Bindings by button object name; never cleared, so a binding stays until rebound.
    std::unordered_map<std::string, ButtonEvent> buttonEventsDict;
    /// The panel's local position at rest, recorded at each show.
    Vector3 startPosition;

    bool Visible() const { return visible; }

    void Awake() override;
    void Update() override;

    /// Binds the button whose object is named buttonName; a later call replaces the binding.
    void SetEvent(const std::string& buttonName, GameObject* target, const std::string& messageName);
    /// Reached by the dialog's buttons: sends the bound method with this dialog. Does not close.
    void ButtonPressed(UIButton* button);
    void Close() { Hide(); }
    virtual void Show();
    virtual void Hide();

private:
    Routine SlideInHelper(float length, Vector3 offset);

    bool visible = false;
};

}  // namespace cs
