/*
 * Keeps the object's x scale in step with the screen's aspect, working from the authored scale
 * each time so that repeated changes do not add up.
 */
#include "ui/UIStretcher.h"

#include "platform/content/Register.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace cs {

CS_REGISTER_COMPONENT(UIStretcher)

void UIStretcher::Describe(Fields<UIStretcher>& f) { f.Add("stretchAxis", &UIStretcher::stretchAxis); }

void UIStretcher::Awake() {
    // A clone arrives with its source's authored scale already set; reading the live scale here
    // would take a stretched one for the original.
    if (!hasAuthoredX_) {
        authoredX_ = transform()->localScale().x;
        hasAuthoredX_ = true;
    }
    shape_.Changed();
    pending_ = !Apply(false);  // the main camera may wake later in the same load
}

void UIStretcher::Start() {
    if (pending_) Apply(true);
}

void UIStretcher::Update() {
    if (shape_.Changed()) Apply(true);
}

void UIStretcher::OnCloned(const Component& source, CloneContext&) {
    const auto& s = static_cast<const UIStretcher&>(source);
    authoredX_ = s.authoredX_;
    hasAuthoredX_ = s.hasAuthoredX_;
}

bool UIStretcher::Apply(bool logMissing) {
    if (stretchAxis != StretchAxis::X) return true;
    Camera* main = Camera::main();
    if (!main) {
        if (logMissing) Log::Error("UIStretcher: there is no main camera");
        return false;
    }
    Vector3 scale = transform()->localScale();
    // At aspect 2.0 the factor is 1 - 0.5 * (1.5 - 2.0) = 1.25; at 1.0 it is 0.75.
    const float wanted = authoredX_ * (1.0f - 0.5f * (1.5f - main->aspect()));
    if (scale.x == wanted) return true;
    scale.x = wanted;
    transform()->SetLocalScale(scale);
    return true;
}

}  // namespace cs
