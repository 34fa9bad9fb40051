/*
 * Reads another renderer's world bounds and puts this object at a percentage between their minimum
 * and maximum on the chosen axis, leaving the other coordinates alone. Awake places it once, and
 * LateUpdate repeats that when the screen shape changes.
 */
#include "ui/UIBoundsAnchor.h"

#include "platform/content/Register.h"
#include "platform/core/Transform.h"

namespace cs {

CS_REGISTER_COMPONENT(UIBoundsAnchor)

void UIBoundsAnchor::Describe(Fields<UIBoundsAnchor>& f) {
    f.Add("anchorAxis", &UIBoundsAnchor::anchorAxis)
        .Add("anchorRenderer", &UIBoundsAnchor::anchorRenderer)
        .Add("percentage", &UIBoundsAnchor::percentage);
}

void UIBoundsAnchor::Awake() {
    shape_.Changed();
    Apply();
}

void UIBoundsAnchor::LateUpdate() {
    if (shape_.Changed()) Apply();
}

void UIBoundsAnchor::Apply() {
    Renderer* r = anchorRenderer.get();
    if (!r) return;
    const Bounds b = r->bounds();
    const int axis = anchorAxis == AnchorAxis::Y ? 1 : 0;
    Vector3 p = transform()->position();
    // With bounds from 2 to 6, a percentage of 25 gives 2 + 0.25 * 4 = 3.
    const float wanted = Mathf::Lerp(b.min()[axis], b.max()[axis], percentage * 0.01f);
    if (p[axis] == wanted) return;
    p[axis] = wanted;
    transform()->SetPosition(p);
}

}  // namespace cs
