/*
 * Runs an endless colour cycle as nested routines: FadeHelper waits, then awaits two FadeBetween
 * legs in turn. Start and OnEnable both launch it, and started_ decides which one does, so the
 * first enable starts nothing and later ones begin again from the wait.
 */
#include "ui/FadeInAndOut.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "ui/OneShotTween.h"

namespace cs {

CS_REGISTER_COMPONENT(FadeInAndOut)

void FadeInAndOut::Describe(Fields<FadeInAndOut>& f) {
    f.Add("delay", &FadeInAndOut::delay)
        .Add("fadeTime", &FadeInAndOut::fadeTime)
        .Add("fadeStartColor", &FadeInAndOut::fadeStartColor)
        .Add("fadeMiddleColor", &FadeInAndOut::fadeMiddleColor)
        .Add("fadeEndColor", &FadeInAndOut::fadeEndColor);
}

// The first run waits for the start step, so fields set right after adding are in place.
void FadeInAndOut::OnEnable() {
    if (started_) StartRoutine("FadeHelper", FadeHelper());
}

void FadeInAndOut::Start() {
    started_ = true;
    StartRoutine("FadeHelper", FadeHelper());
}

Routine FadeInAndOut::FadeHelper() {
    for (;;) {
        co_await WaitForSeconds(delay);
        co_await StartRoutine(FadeBetween(fadeStartColor, fadeMiddleColor));
        co_await StartRoutine(FadeBetween(fadeMiddleColor, fadeEndColor));
    }
}

// The colours are taken by value, so a leg under way keeps its own even if the fields change.
Routine FadeInAndOut::FadeBetween(Color from, Color to) {
    const float half = fadeTime * 0.5f;
    // With fadeTime 1 a leg lasts 0.5 seconds, and 0.25 seconds in the blend is at 0.5. A fadeTime
    // of zero skips the loop, so the division never sees a zero half.
    for (float elapsed = 0.0f; elapsed < half; elapsed += OneShotTween::GameStep()) {
        // Looked up each frame; without a renderer the leg still takes its full time.
        if (Renderer* r = GetComponent<Renderer>()) r->material()->SetColor(Color::Lerp(from, to, elapsed / half));
        co_await NextFrame{};
    }
}

}  // namespace cs
