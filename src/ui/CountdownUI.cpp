/*
 * Runs the two-line countdown before play: Countdown shows the object, slides it in and starts
 * ShowHelper, which steps through the lines with sound, flames and fades. The shared countingDown
 * flag is true for the two lines and drops before the object is hidden.
 */
#include "ui/CountdownUI.h"

#include <string>

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "ui/FadeColor.h"

namespace cs {

CS_REGISTER_COMPONENT(CountdownUI)

void CountdownUI::Describe(Fields<CountdownUI>& f) {
    f.Add("text", &CountdownUI::text)
        .Add("particles", &CountdownUI::particles)
        .Add("fireParticlesTransform", &CountdownUI::fireParticlesTransform)
        .Add("signalCrumb", &CountdownUI::signalCrumb)
        .Add("gameStartCrumb", &CountdownUI::gameStartCrumb)
        .Add("slideInCurve", &CountdownUI::slideInCurve);
}

void CountdownUI::Awake() {
    // ShowHelper puts the label back to this scale for each line.
    if (text) startScale = text->transform()->localScale();
    if (particles) particles->Stop();
}

void CountdownUI::Countdown() {
    // A countdown still putting itself away (a game retried just after its "Go!") would hide this one.
    StopRoutine("ShowHelper");
    if (text) text->transform()->SetLocalScale(startScale);
    Utilityx::SetVisibility(transform(), true);
    StartRoutine(SlideInHelper(0.3f, {0.0f, 0.08f, 0.0f}));
    StartRoutine("ShowHelper", ShowHelper());
}

Routine CountdownUI::SlideInHelper(float length, Vector3 offset) {
    const Vector3 rest = transform()->localPosition();
    // Starts above the resting place, by 0.08 in Countdown's call, and eases down along
    // slideInCurve.
    const Vector3 from = rest + offset;
    for (float t = 0.0f; t < length; t += Utilityx::DeltaTime()) {
        transform()->SetLocalPosition(Vector3::Lerp(from, rest, slideInCurve.Evaluate(t / length)));
        co_await NextFrame{};
    }
}

Routine CountdownUI::ShowHelper() {
    static const char* const kLines[] = {"Get Ready", "Go!"};
    const Color startColor{1.0f, 1.0f, 1.0f, 0.8f};
    // Set here and cleared after both lines; each line takes 0.5 + 0.5 s, so it holds for 2 s.
    countingDown = true;
    if (particles) particles->Play();
    for (size_t k = 0; k < 2; ++k) {
        const std::string line = kLines[k];
        if (TextMesh* label = text.get()) {
            label->SetText(line);
            label->transform()->SetLocalScale(startScale);
            // The previous line's fade ended at alpha 0, so the colour must be reset or this line
            // would be invisible.
            if (Material* m = label->renderer() ? label->renderer()->material() : nullptr) m->SetColor(startColor);
        }
        if (Transform* fire = fireParticlesTransform.get()) {
            // Fits the flames to the text length: the 9 characters of "Get Ready" give 7.2 and the
            // 3 of "Go!" give 3.
            const float width = Mathf::Lerp(3.0f, 7.2f, Mathf::InverseLerp(3.0f, 9.0f, static_cast<float>(line.size())));
            fire->SetLocalScale({width, 32.0f, 32.0f});
        }
        (k == 0 ? signalCrumb : gameStartCrumb).Play();
        co_await WaitForSeconds(0.5f);
        // The 0.25 s fade fits inside the 0.5 s wait that follows, so it is over before the next
        // line.
        if (text) FadeColor::FadeTransform(text->transform(), 0.25f, startColor, Color(1.0f, 1.0f, 1.0f, 0.0f));
        // The flames stop halfway through "Go!", 1.5 s after the start.
        if (k == 1 && particles) particles->Stop();
        co_await WaitForSeconds(0.5f);
    }
    countingDown = false;
    // Play is already open here; the object only stays on for two more seconds before it is
    // hidden.
    co_await WaitForSeconds(2.0f);
    Utilityx::SetVisibility(transform(), false);
}

}  // namespace cs
