/*
 * Runs the life of a tween: Start prepares it and launches a routine that applies the progress
 * once per frame, and when time is up the component destroys itself. Subclasses supply the steps
 * and choose the clock.
 */
#include "ui/OneShotTween.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(OneShotTween)

void OneShotTween::Describe(Fields<OneShotTween>& f) { f.Add("length", &OneShotTween::length); }

void OneShotTween::Start() {
    // Comes before the routine, since Apply may use what Begin prepares, as RotateIn does.
    Begin();
    StartRoutine("TweenHelper", TweenHelper());
}

void OneShotTween::Finish() { Destroy(this); }

Routine OneShotTween::TweenHelper() {
    float elapsed = 0.0f;
    for (;;) {
        // Tested before the division, so a length of 0 ends without an Apply. With length 1 and
        // steps of 0.25, Apply gets 0, 0.25, 0.5 and 0.75, then Finish runs.
        if (elapsed >= length) {
            Finish();
            co_return;
        }
        Apply(elapsed / length);
        elapsed += UsesGameClock() ? GameStep() : RealStep();
        co_await NextFrame{};
    }
}

bool OneShotTween::HasRenderer(Transform* trans) {
    return trans && trans->gameObject()->activeInHierarchy() && trans->gameObject()->GetComponent<Renderer>();
}

Color OneShotTween::ColorOf(Renderer* r) {
    Material* m = r ? r->material() : nullptr;
    return m ? m->color() : Color::white();
}

void OneShotTween::SetColorOf(Renderer* r, const Color& c) {
    if (Material* m = r ? r->material() : nullptr) m->SetColor(c);
}

}  // namespace cs
