#pragma once
// Lets a finger or the mouse pick up an object with a rigid body and drag it across the screen;
// letting go sends "ClickedButton" to the object and its children.
#include "foundation/Script.h"
#include "platform/render/Camera.h"

namespace cs {

class Grabbable : public Script {
    CS_COMPONENT(Grabbable, Script)
public:
    bool clicking = false;

    void Start() override;
    void Update() override;
    virtual void InputDown();
    virtual void InputUp(bool finished);

private:
    Routine HandleInput();
    Ref<Camera> mainCamera;
};

}  // namespace cs
