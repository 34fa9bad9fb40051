#pragma once
// Lets the player turn a 3D character about its vertical axis by dragging sideways.
#include "foundation/Script.h"

namespace cs {

class Spinnable : public Script {
    CS_COMPONENT(Spinnable, Script)
public:
    bool clicking = false;
    Vector3 inputStartPos;
    Vector3 startRot;

    void OnEnable() override;
    void Update() override;
    virtual void InputDown();
    virtual void InputUp(bool finished);

private:
    Routine InputHelper();
};

}  // namespace cs
