#pragma once
// A click on an interface object through the interface camera (or on the court through the main
// camera), as a desktop player clicks.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"

namespace cs::test {

/// Presses and releases the pointer over the object through the camera with that tag (two frames
/// each); false when there is no object or no such camera.
inline bool ClickThrough(TestWorld& world, GameObject* go, std::string_view cameraTag) {
    return world.In([&] {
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

/// The click through the interface camera on the object.
inline bool ClickUi(TestWorld& world, GameObject* go) { return ClickThrough(world, go, "UICamera"); }

/// The click through the interface camera on the object at path.
inline bool ClickUi(TestWorld& world, std::string_view path) { return ClickUi(world, world.Find(path)); }

/// The click through the camera with that tag on the object at path.
inline bool ClickThrough(TestWorld& world, std::string_view path, std::string_view cameraTag) {
    return ClickThrough(world, world.Find(path), cameraTag);
}

}  // namespace cs::test
