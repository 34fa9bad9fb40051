/*
 * Runs a chase of pulsing lights along two paired rows. The visible flag is the state everything
 * shares: Show sets it and starts ChaseHelper, which starts one looping LightHelper per light.
 * Hide and the dunk event only clear the flag. The light loops notice that between pulses, hide
 * the whole hierarchy and end themselves.
 */
#include "simulation/DunkRunway.h"

#include "foundation/Colorx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "simulation/CourtManager.h"

namespace cs {

CS_REGISTER_COMPONENT(DunkRunway)

void DunkRunway::Describe(Fields<DunkRunway>& f) {
    f.Add("leftLights", &DunkRunway::leftLights).Add("rightLights", &DunkRunway::rightLights);
}

namespace {
// Each light's own material (the renderer keeps it alive as long as the light lives).
Material* OwnMaterial(const Ref<Transform>& light) {
    Renderer* r = light ? light->GetComponentInChildren<Renderer>(true) : nullptr;
    return r ? r->material() : nullptr;
}
}  // namespace

void DunkRunway::Awake() {
    // Pushes an entry even when a light has no renderer, so index i means the same light in both
    // the light list and the material list.
    for (const Ref<Transform>& l : leftLights) leftLightMats.push_back(OwnMaterial(l));
    for (const Ref<Transform>& l : rightLights) rightLightMats.push_back(OwnMaterial(l));
    visible = false;
    Utilityx::SetVisibility(transform(), false);
}

void DunkRunway::OnEnable() {
    SingletonScript<DunkRunway>::OnEnable();
    shoot_ = Subscription(CourtManager::shootEvent, [this](Player*, Ball*, ShotType type) {
        if (type == ShotType::Dunk && visible) visible = false;
    });
}

void DunkRunway::OnDisable() {
    shoot_.Reset();
    SingletonScript<DunkRunway>::OnDisable();
}

void DunkRunway::Show() {
    visible = true;
    Utilityx::SetVisibility(transform(), true);
    // Lights the chase has not reached yet stay dark until their first pulse.
    for (Material* m : leftLightMats)
        if (m) m->SetColor(Color::black());
    for (Material* m : rightLightMats)
        if (m) m->SetColor(Color::black());
    StartRoutine(ChaseHelper());
}

Routine DunkRunway::ChaseHelper() {
    for (size_t i = 0; i < leftLights.size(); ++i) {
        StartRoutine(LightHelper(leftLights[i], leftLightMats[i]));
        // The left row sets the length of the chase, and a shorter right row simply runs out
        // early.
        if (i < rightLights.size()) StartRoutine(LightHelper(rightLights[i], rightLightMats[i]));
        // Staggers the pairs: pair 0 starts at once, pair 1 after about 0.15 s and pair 3 after
        // about 0.45 s.
        co_await WaitForSeconds(0.15f);
    }
}

Routine DunkRunway::LightHelper(Ref<Transform> light, Material* mat) {
    const Color lit = Colorx::Hex("9C4600");
    for (;;) {
        // Checked once per pulse, so hiding can lag by a full cycle, about 1 s of fading plus the
        // 0.4 s pause.
        if (!visible) {
            Utilityx::SetVisibility(transform(), false);
            co_return;
        }
        for (float t = 0.0f; t < 1.0f; t += Time::deltaTime) {
            // The light may be destroyed while the routine waits, so it is tested again on each
            // frame before use.
            if (!light) co_return;
            light->SetLocalScale(Vector3::one() * Mathf::Lerp(1.7f, 0.7f, t));
            if (mat) mat->SetColor(Color::Lerp(lit, Color::black(), t));
            co_await NextFrame();
        }
        co_await WaitForSeconds(0.4f);
    }
}

}  // namespace cs
