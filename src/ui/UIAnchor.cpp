/*
 * Moves an object along one axis to a screen edge, computed in Anchored and written by Apply.
 * Awake makes a silent first attempt, and Start repeats it with logging if no camera was found.
 * After that, Update places the object again only when the screen shape or the parent's world
 * scale differs from the last look.
 */
#include "ui/UIAnchor.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace cs {

CS_REGISTER_COMPONENT(UIAnchor)

void UIAnchor::Describe(Fields<UIAnchor>& f) {
    f.Add("anchorSide", &UIAnchor::anchorSide).Add("locked", &UIAnchor::locked).Add("offset", &UIAnchor::offset);
}

void UIAnchor::Awake() {
    shape_.Changed();
    pending_ = !Apply(false);  // the camera may wake later in the same load
}

void UIAnchor::Start() {
    if (pending_) Apply(true);
}

void UIAnchor::Update() {
    // A scaler above may resize the parent after this anchor placed its object: place it again then.
    const Transform* parent = transform()->parent();
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3{1.0f, 1.0f, 1.0f};
    // parentScale_ starts at one on each axis, so a parent with another scale causes a new
    // placement on the first Update.
    const bool rescaled = parentScale != parentScale_;
    parentScale_ = parentScale;
    if (shape_.Changed() || rescaled) Apply(true);
}

Vector3 UIAnchor::Anchored(const Camera& ui, Vector3 p) const {
    const Rect safe = Screen::safeArea;
    if (locked) {
        const float h = ui.orthographicSize;
        // The half width of the view is a * h. With a safe area of 2000 by 1000, h = 5 and c.x =
        // 0, a is 2 and the right edge lies at 10; an offset of 1 gives x = 9. A safe area without
        // height gives a = 0 instead of a division by zero.
        const float a = safe.height > 0 ? safe.width / safe.height : 0.0f;
        const Vector3 c = ui.transform()->position();
        switch (anchorSide) {
            case AnchorSide::ScreenRight: p.x = c.x + a * h - offset; break;
            case AnchorSide::ScreenLeft: p.x = offset + (c.x - a * h); break;
            // The vertical cases keep the same fixed distance from the top or bottom of the view.
            case AnchorSide::ScreenTop: p.y = c.y + h - offset; break;
            case AnchorSide::ScreenBottom: p.y = offset + (c.y - h); break;
        }
        return p;
    }
    // An offset of 5 becomes 0.05; on the left edge, safe.x = 40 and safe.width = 1000 then give
    // pixel 40 + 50 = 90.
    const float f = offset * 0.01f;
    switch (anchorSide) {
        case AnchorSide::ScreenTop: p.y = ui.ScreenToWorldPoint({0, safe.height - f * safe.height, 0}).y; break;
        case AnchorSide::ScreenBottom: p.y = ui.ScreenToWorldPoint({0, safe.y - f * safe.height, 0}).y; break;
        case AnchorSide::ScreenRight:
            p.x = ui.ScreenToWorldPoint({static_cast<float>(Screen::width) - safe.x - f * safe.width, 0, 0}).x;
            break;
        case AnchorSide::ScreenLeft: p.x = ui.ScreenToWorldPoint({safe.x + f * safe.width, 0, 0}).x; break;
    }
    return p;
}

bool UIAnchor::Apply(bool logMissing) {
    // The search by tag runs until it finds a camera, which is then kept for later calls.
    if (!uiCamera_) {
        GameObject* tagged = GameObject::FindWithTag("UICamera");
        uiCamera_ = tagged ? tagged->GetComponent<Camera>() : nullptr;
    }
    Camera* ui = uiCamera_.get();
    if (!ui) {
        if (logMissing) Log::Error("UIAnchor: there is no camera tagged UICamera");
        return false;
    }
    const Vector3 current = transform()->position();
    const Vector3 wanted = Anchored(*ui, current);
    if (wanted != current) transform()->SetPosition(wanted);
    return true;
}

}  // namespace cs
