#pragma once
// A click on an interface object through the interface camera (or on the court through the main
// camera), as a desktop player clicks.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"

namespace cs::test {

/// Presses and releases the pointer over the object at path (two frames each) through the camera
/// tagged cameraTag; false when there is no such object or camera.
inline bool ClickThrough(TestWorld& world, std::string_view path, const char* cameraTag) {
    return world.In([&] {
        GameObject* go = GameObject::Find(path);
        GameObject* rig = GameObject::FindWithTag(cameraTag);
        Camera* camera = rig ? rig->GetComponent<Camera>() : nullptr;
        if (!go || !camera) return false;
        const Vector2 at = Pointer::On(camera, go);
        Pointer::Press(at);
        world.Step(2);
        Pointer::Release(at);
        world.Step(2);
        return true;
    });
}

/// A click on an interface object through the interface camera.
inline bool ClickUi(TestWorld& world, std::string_view path) { return ClickThrough(world, path, "UICamera"); }

}  // namespace cs::test
