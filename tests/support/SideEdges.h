#pragma once
// What a camera's picture cuts off at its left and right edges on the current screen, and what
// of the interface lies over another part of it.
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

/// The paths of the renderers below root (shown or not) whose world bounds overlap area in x and y
/// (seen straight through an interface camera), one a line; empty when none does.
inline std::string OverlapsOf(GameObject* root, const Bounds& area) {
    std::string out;
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
        const Bounds b = r->bounds();
        if (b.size().x <= 0.0f || b.size().y <= 0.0f) continue;  // an empty label
        if (b.min().x < area.max().x && b.max().x > area.min().x && b.min().y < area.max().y &&
            b.max().y > area.min().y)
            out += PathOf(r->transform()) + "\n";
    }
    return out;
}

}  // namespace cs::test
