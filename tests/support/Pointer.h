#pragma once
// A robot finger for the pointer path: the mouse moved and its primary button ("Fire1") pressed and
// released, as a desktop player clicks; the input layer makes it finger 0 as well.
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"

namespace cs::test {

class Pointer {
public:
    static void Move(Vector2 at) { InputFeed::MouseMove(at); }
    static void Press(Vector2 at) {
        InputFeed::MouseMove(at);
        InputFeed::MouseButton(0, true);
    }
    static void Release(Vector2 at) {
        InputFeed::MouseMove(at);
        InputFeed::MouseButton(0, false);
    }
    /// Where the object's position lands on screen through the camera.
    static Vector2 On(const Camera* camera, const GameObject* go) {
        Vector3 p = camera->WorldToScreenPoint(go->transform()->position());
        return {p.x, p.y};
    }
};

}  // namespace cs::test
