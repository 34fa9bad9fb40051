/*
 * Runs each dunk as its own routine: a start event, an ease down, a hold, an ease back and an end
 * event. The phases are awaited one after another, and together they last about 2.9 seconds. The
 * player is held through a Ref and fetched again at each step, because it may be destroyed while
 * the routine waits.
 */
#include "modes/DunkManager.h"

#include "foundation/Utilityx.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "players/Player.h"
#include "presentation/Vignette.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(DunkManager)

void DunkManager::Slowdown(Player* p) { StartRoutine("SlowdownHelper", SlowdownHelper(p)); }

void DunkManager::StopSlowdowns() { StopAllRoutines(); }

float DunkManager::VignetteOpacity(float dunkSpeed) {
    // A speed of 0.7 lies halfway between 0.4 and 1, so the opacity is halfway too: 0.4.
    return Mathf::Lerp(0.8f, 0.0f, Mathf::InverseLerp(0.4f, 1.0f, dunkSpeed));
}

void DunkManager::ApplySpeed(Player* p, float speed, bool vignette) {
    if (p) p->SetDunkSpeed(speed);
    if (!vignette) return;
    if (Vignette* v = OptionalSingleton<Vignette>()) v->SetOpacity(VignetteOpacity(speed));
}

Routine DunkManager::EaseHelper(Ref<Player> player, float from, float to, float length, bool vignette) {
    for (float elapsed = 0.0f; elapsed < length;) {
        // The loop ends before the ratio reaches 1, so the last value applied falls just short of
        // the goal. SlowdownHelper therefore sets the full speed itself at the end.
        ApplySpeed(player.get(), Mathf::Lerp(from, to, elapsed / length), vignette);
        elapsed += Utilityx::DeltaTime();
        co_await NextFrame();
    }
}

Routine DunkManager::SlowdownHelper(Ref<Player> player) {
    Player* main = GameState::i()->MainPlayer().get();
    // Decided once for the whole dunk: in an active game that is not multiplayer any dunker
    // darkens the screen, otherwise only the main player does.
    const bool vignette = (GameState::i()->GameActive && !GameManager::MultiplayerGame()) || (main && main == player.get());
    dunkStartEvent.Raise(player.get());
    co_await StartRoutine(EaseHelper(player, 1.0f, kSlowSpeed, kSlowdownLength, vignette));
    // 1.5 s of real time at whatever time scale holds now.
    co_await WaitForSeconds(kHoldLength * Time::timeScale);
    co_await StartRoutine(EaseHelper(player, kSlowSpeed, 1.0f, kReturnLength, vignette));
    if (Player* p = player.get()) p->SetDunkSpeed(1.0f);
    // A dunk that ends during a pause leaves the pause's time scale alone.
    GameManager* gm = GameManager::Current();
    if (!gm || !gm->Paused()) Time::timeScale = 1.0f;
    dunkEndEvent.Raise(player.get());
}

}  // namespace cs
