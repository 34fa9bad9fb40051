#include "ui/FloatingShotBar.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingShotBar)

void FloatingShotBar::Describe(Fields<FloatingShotBar>& f) {
    f.Add("bottomTransform", &FloatingShotBar::bottomTransform)
        .Add("topTransform", &FloatingShotBar::topTransform)
        .Add("markerTransform", &FloatingShotBar::markerTransform)
        .Add("targetTransform", &FloatingShotBar::targetTransform);
}

void FloatingShotBar::Awake() { Utilityx::SetVisibility(transform(), false); }

void FloatingShotBar::Show(Player* p) {
    if (player || !p) return;
    player = p;
    const Camera* cam = Camera::main();
    const Vector3 left = cam ? cam->transform()->right() * -1.0f : Vector3{-1.0f, 0.0f, 0.0f};
    transform()->SetPosition(p->transform()->position() + left * 3.5f + Vector3{0.0f, 2.3f, 0.0f});
    SetPosition(0.0f);
    StopRoutine("HideHelper");
    Utilityx::SetVisibility(transform(), true);
}

void FloatingShotBar::Place(Transform* t, float alpha) {
    if (t && bottomTransform && topTransform)
        t->SetPosition(Vector3::Lerp(bottomTransform->position(), topTransform->position(), alpha));
}

void FloatingShotBar::SetTargetPosition(float alpha) { Place(targetTransform.get(), Mathf::Clamp01(alpha)); }
void FloatingShotBar::SetPosition(float alpha) { Place(markerTransform.get(), alpha); }

void FloatingShotBar::HideAfterDelay() { StartRoutine("HideHelper", HideHelper()); }

Routine FloatingShotBar::HideHelper() {
    co_await WaitForSecondsRealtime(0.8f);
    Utilityx::SetVisibility(transform(), false);
    player = nullptr;
}

}  // namespace cs
