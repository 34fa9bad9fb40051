/*
 * Drives a black quad's opacity, either at once or over frames. Every public call first stops the
 * routine named FadeHelper, so a single writer sets blackOverlay and the quad at a time.
 */
#include "ui/Fader.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "ui/OneShotTween.h"

namespace cs {

CS_REGISTER_COMPONENT(Fader)

void Fader::Describe(Fields<Fader>& f) { f.Add("quad", &Fader::quad).Add("blackOverlay", &Fader::blackOverlay); }

void Fader::SetQuad(float overlay, bool on) {
    Renderer* r = quad.get();
    // Without a quad nothing is drawn, but blackOverlay still follows the calls and fades.
    if (!r) return;
    r->material()->SetColor({0, 0, 0, overlay});
    r->SetEnabled(on);
}

void Fader::Show() {
    // A fade left running would overwrite the black set here on its next frame.
    StopRoutine("FadeHelper");
    blackOverlay = 1.0f;
    SetQuad(1.0f, true);
}

void Fader::Hide() {
    StopRoutine("FadeHelper");
    blackOverlay = 0.0f;
    SetQuad(0.0f, false);
}

RoutineHandle Fader::FadeToBlack(float length) {
    StopRoutine("FadeHelper");
    return StartRoutine("FadeHelper", FadeHelper(0.0f, 1.0f, length));
}

RoutineHandle Fader::FadeFromBlack(float length) {
    StopRoutine("FadeHelper");
    return StartRoutine("FadeHelper", FadeHelper(1.0f, 0.0f, length));
}

Routine Fader::FadeHelper(float from, float to, float length) {
    if (Renderer* r = quad.get()) r->SetEnabled(true);
    for (float elapsed = 0.0f; elapsed < length; elapsed += OneShotTween::RealStep()) {
        // Over a length of 2, at 0.5 seconds a fade to black is at 0.25 and a fade from black at
        // 0.75.
        blackOverlay = Mathf::Lerp(from, to, elapsed / length);
        SetQuad(blackOverlay, true);
        co_await NextFrame{};
    }
    blackOverlay = to;
    // The exact comparison works because FadeFromBlack passes a literal 0.0f as the target.
    if (to == 0.0f) SetQuad(0.0f, false);
}

}  // namespace cs
