#pragma once
// The scene singleton that drives the camera rig. Only the interface blocker is here so far: a
// collider in front of the interface camera that dialogs switch on while they are up, so the
// joystick takes no new touch.
#include "foundation/SingletonScript.h"

namespace cs {

class Collider;

class GameCamera : public SingletonScript<GameCamera> {
    CS_COMPONENT(GameCamera, SingletonScript<GameCamera>)
public:
    static void Describe(Fields<GameCamera>& f);

    /// Enabled while a dialog is shown.
    Ref<Collider> inputBlocker;
};

}  // namespace cs
