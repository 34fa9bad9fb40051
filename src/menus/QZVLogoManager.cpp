/*
 * Plays the logo scene with three routines started from Start. One moves the emblem, one holds the
 * animating flag up for 4 s, and the main one waits for that flag or a touch, then fades out and
 * loads the next scene.
 */
#include "menus/QZVLogoManager.h"

#include "foundation/Inputx.h"
#include "foundation/Utilityx.h"
#include "foundation/Vector3x.h"
#include "menus/RewardScreen.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "presentation/AudioManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Fader.h"

namespace cs {

CS_REGISTER_COMPONENT(QZVLogoManager)

void QZVLogoManager::Describe(Fields<QZVLogoManager>& f) {
    f.Add("carvelTransform", &QZVLogoManager::carvelTransform).Add("logoClip", &QZVLogoManager::logoClip);
}

void QZVLogoManager::Start() { StartRoutine("Start", StartHelper()); }

Routine QZVLogoManager::StartHelper() {
    StartRoutine("AnimateLogoIn", AnimateLogoIn());
    // animating begins as false, so this routine has to raise it before the wait below is first
    // tested, or that wait would end at once.
    StartRoutine("AnimateHelper", AnimateHelper());
    co_await WaitWhile([this] { return animating && !Inputx::InputDown(); });  // a touch skips the rest
    RewardScreen* reward = OptionalSingleton<RewardScreen>();
    if (reward && reward->Visible()) co_await WaitForSeconds(0.1f);
    // Without a touch the fade starts about 4.5 s in, or 4.6 s with the reward screen up.
    co_await WaitForSeconds(0.5f);
    if (Fader* fader = OptionalSingleton<Fader>()) co_await fader->FadeToBlack(1.5f);
    SceneManager::Get().LoadScene("Hangar", LoadSceneMode::Single);
}

Routine QZVLogoManager::AnimateHelper() {
    animating = true;
    for (float elapsed = 0.0f; elapsed < 4.0f; elapsed += Time::deltaTime) co_await NextFrame{};
    animating = false;
}

Routine QZVLogoManager::AnimateLogoIn() {
    Transform* emblem = carvelTransform.get();
    Renderer* r = emblem ? emblem->gameObject()->GetComponent<Renderer>() : nullptr;
    if (r) r->SetEnabled(false);
    co_await WaitForSeconds(0.95f);
    if (AudioManager* audio = OptionalSingleton<AudioManager>()) audio->PlayClip(logoClip, 1.0f, 1.0f);
    co_await WaitForSeconds(0.45f);
    // The emblem may have gone during the 1.4 s of waits. r was fetched before them, so it is used
    // only after this test.
    if (!carvelTransform) co_return;
    if (r) r->SetEnabled(true);
    const Vector3 rest = carvelTransform->localPosition();
    // The emblem starts 0.05 below its resting place and moves up to it.
    const Vector3 start = rest + Vector3{0.0f, -0.05f, 0.0f};
    for (float elapsed = 0.0f; elapsed < 0.25f; elapsed += Utilityx::DeltaTime()) {
        carvelTransform->SetLocalPosition(Vector3x::Berp(start, rest, elapsed / 0.25f));
        co_await NextFrame{};
    }
    // The last step of the loop falls short of the full 0.25 s, so the end position is set
    // exactly.
    carvelTransform->SetLocalPosition(rest);
}

}  // namespace cs
