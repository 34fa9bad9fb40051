/*
 * Pulses an object's x and y scale between a resting size and a random target. Start records the
 * resting scale and has to run before Activate, whose routine eases away from it. Activate draws
 * the targets and starts TweenHelper, which loops until Stop ends it and restores the recorded
 * scale.
 */
#include "ui/SquashStretch.h"

#include "foundation/Mathfx.h"
#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "ui/OneShotTween.h"

namespace cs {

CS_REGISTER_COMPONENT(SquashStretch)

void SquashStretch::Describe(Fields<SquashStretch>& f) {
    f.Add("tweenTime", &SquashStretch::tweenTime)
        .Add("autoActivate", &SquashStretch::autoActivate)
        .Add("xScaleRange", &SquashStretch::xScaleRange)
        .Add("yScaleRange", &SquashStretch::yScaleRange);
}

void SquashStretch::Start() {
    const Vector3 s = transform()->localScale();
    originalScaleX = s.x;
    originalScaleY = s.y;
    originalScaleZ = s.z;
    if (autoActivate) Activate();
}

void SquashStretch::Activate() {
    SetEnabled(true);
    const Vector3 s = transform()->localScale();
    // The range multiplies the scale of this moment: an x of 2 with the default 0.75 to 1 gives a
    // target between 1.5 and 2.
    scaleX = Random::Range(xScaleRange.min * s.x, xScaleRange.max * s.x);
    scaleY = Random::Range(yScaleRange.min * s.y, yScaleRange.max * s.y);
    StartRoutine("TweenHelper", TweenHelper());
}

void SquashStretch::Stop() {
    StopRoutine("TweenHelper");
    transform()->SetLocalScale({originalScaleX, originalScaleY, originalScaleZ});
}

Routine SquashStretch::TweenHelper() {
    // Each pass is one leg; flipping out swaps the end points, so the next leg starts where this
    // one was heading.
    for (bool out = true;; out = !out) {
        const float length = tweenTime;
        const float x0 = out ? originalScaleX : scaleX, x1 = out ? scaleX : originalScaleX;
        const float y0 = out ? originalScaleY : scaleY, y1 = out ? scaleY : originalScaleY;
        float elapsed = 0.0f;
        do {  // at least one frame each way, so a tween time of 0 or less cannot spin without yielding
            // With a positive length t stays below 1, and the exact end value is set by the next
            // leg's first frame, where t is 0.
            const float t = length > 0.0f ? elapsed / length : 1.0f;
            transform()->SetLocalScale({Mathfx::Hermite(x0, x1, t), Mathfx::Hermite(y0, y1, t), originalScaleZ});
            elapsed += OneShotTween::GameStep();
            co_await NextFrame{};
        } while (elapsed < length);
    }
}

}  // namespace cs
