/*
 * Plays the opening scene as three routines. Awake signs in and fixes the orientation, then Start
 * runs IntroHelper, which starts the logo timer and the logo pop beside itself. It waits on the
 * animating flag that the timer clears, then fades out and loads the next scene.
 */
#include "modes/IntroManager.h"

#include "foundation/CloudPrefs.h"
#include "foundation/Inputx.h"
#include "foundation/Utilityx.h"
#include "menus/RewardScreen.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/services/Services.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpIn.h"
#include "ui/Fader.h"

namespace cs {

CS_REGISTER_COMPONENT(IntroManager)

void IntroManager::Describe(Fields<IntroManager>& f) { f.Add("logoTrans", &IntroManager::logoTrans); }

void IntroManager::Awake() {
    Services::Get().signIn().Authenticate();
    // Only portrait is changed; a device already in either landscape direction keeps it.
    if (Screen::orientation == ScreenOrientation::Portrait || Screen::orientation == ScreenOrientation::PortraitUpsideDown)
        Screen::orientation = ScreenOrientation::LandscapeLeft;
}

void IntroManager::Start() { StartRoutine("IntroHelper", IntroHelper()); }

Routine IntroManager::LogoTimerHelper() {
    // Must be set before IntroHelper first tests it, or the wait would end at once.
    animating = true;
    co_await WaitForSeconds(4.0f);
    animating = false;
}

Routine IntroManager::LogoPopHelper() {
    Transform* logo = logoTrans.get();
    if (!logo) co_return;
    Utilityx::SetVisibility(logo, false);
    co_await WaitForSeconds(1.0f);
    // The logo may have gone during the second of waiting, so it is looked up afresh.
    if (!logoTrans) co_return;
    Utilityx::SetVisibility(logoTrans.get(), true);
    if (BerpIn* pop = BerpIn::BerpInTransform(logoTrans.get(), 0.2f, 1.15f)) pop->scaleZ = false;
}

Routine IntroManager::IntroHelper() {
    CloudPrefs::SetInt("FirstRunOfSession", 0);
    StartRoutine("LogoTimerHelper", LogoTimerHelper());
    StartRoutine("LogoPopHelper", LogoPopHelper());
    co_await WaitWhile([this] { return animating && !Inputx::InputDown(); });
    if (RewardScreen* reward = OptionalSingleton<RewardScreen>(); reward && reward->Visible()) co_await WaitForSeconds(0.1f);
    co_await WaitForSeconds(0.5f);
    // Without a fader the scene loads straight away.
    if (Fader* fader = OptionalSingleton<Fader>()) co_await fader->FadeToBlack(1.5f);
    SceneManager::Get().LoadScene("Hangar");
}

}  // namespace cs
