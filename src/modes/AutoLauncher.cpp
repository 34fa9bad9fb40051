/*
 * On Start, runs a routine that stores the game type under the "GameType" preference before the
 * court scene loads, so the choice is already saved when that scene comes up.
 */
#include "modes/AutoLauncher.h"

#include "foundation/CloudPrefs.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Fader.h"
#include "ui/Swiper.h"

namespace cs {

CS_REGISTER_COMPONENT(AutoLauncher)

void AutoLauncher::Describe(Fields<AutoLauncher>& f) { f.Add("gameType", &AutoLauncher::gameType); }

void AutoLauncher::Start() { StartRoutine("LaunchHelper", LaunchHelper()); }

Routine AutoLauncher::LaunchHelper() {
    CloudPrefs::SetInt("GameType", static_cast<int>(gameType));
    // Both screen effects are optional: a missing Swiper or Fader skips its step and the load
    // still follows.
    if (Swiper* swiper = OptionalSingleton<Swiper>()) co_await swiper->SwipeToBlack();
    if (Fader* fader = OptionalSingleton<Fader>()) fader->Show();
    SceneManager::Get().LoadScene("Court Base");
}

}  // namespace cs
