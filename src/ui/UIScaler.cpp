#include "ui/UIScaler.h"

#include <algorithm>

#include "platform/content/Register.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace cs {

CS_REGISTER_COMPONENT(UIScaler)

void UIScaler::Awake() {
    if (!hasAuthoredScale_) {
        authoredScale_ = transform()->localScale();
        hasAuthoredScale_ = true;
    }
    shape_.Changed();
    pending_ = !Apply(false);  // the main camera may wake later in the same load
}

void UIScaler::Start() {
    if (pending_) Apply(true);
}

void UIScaler::Update() {
    if (shape_.Changed()) Apply(true);
}

void UIScaler::OnCloned(const Component& source, CloneContext&) {
    // A clone of a scaled live object starts from the content's scale, not the scaled one.
    const auto& s = static_cast<const UIScaler&>(source);
    authoredScale_ = s.authoredScale_;
    hasAuthoredScale_ = s.hasAuthoredScale_;
}

bool UIScaler::Apply(bool logMissing) {
    Camera* main = Camera::main();
    if (!main) {
        if (logMissing) Log::Error("UIScaler: there is no main camera");
        return false;
    }
    const float factor = 1.0f - std::max(0.0f, 1.5f - main->aspect());
    const Vector3 wanted = authoredScale_ * factor;
    if (wanted != transform()->localScale()) transform()->SetLocalScale(wanted);
    return true;
}

}  // namespace cs
