#pragma once
// A label that opens the text keyboard when pressed and hands the typed text, at most 15
// characters, to a target when the keyboard closes with a text other than the one it opened with.
#include <string>

#include "foundation/Script.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace cs {

class UIEditableText : public Script {
    CS_COMPONENT(UIEditableText, Script)
public:
    static void Describe(Fields<UIEditableText>& f);

    Ref<GameObject> target;
    std::string messageName;
    bool editable = true;
    bool inputtingText = false;
    Ref<TextMesh> textMesh;
    Ref<Camera> raycastCamera;

    void Awake() override;
    bool Editable() const { return editable; }
    void SetEditable(bool on);
    virtual void Show();
    virtual void Hide();
    void InputUp(bool finished);
    Camera* RaycastCamera() const { return raycastCamera.get(); }
    void SetRaycastCamera(Camera* c) { raycastCamera = c; }

private:
    Routine InputHelper();
    Routine KeyboardHelper();
    /// The keyboard's text cut to the longest entry, put on the label.
    std::string ShowTyped();
    void SetCollider(bool on);
};

}  // namespace cs
