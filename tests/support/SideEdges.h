#pragma once
// What a camera's picture cuts off at its left and right edges on the current screen.
#include <string>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/ObjectPath.h"

namespace cs::test {

/// The paths of the renderers below root (shown or not) whose world bounds reach past the left or
/// right edge of what cam shows, one a line; empty when all lie whole inside.
inline std::string CutOffAtTheSides(GameObject* root, const Camera& cam) {
    const float left = cam.ScreenToWorldPoint({0, 0, 0}).x;
    const float right = cam.ScreenToWorldPoint({static_cast<float>(Screen::width), 0, 0}).x;
    std::string out;
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
        const Bounds b = r->bounds();
        if (b.min().x < left - 1e-3f || b.max().x > right + 1e-3f) out += PathOf(r->transform()) + "\n";
    }
    return out;
}

}  // namespace cs::test
