/*
 * Runs a court test scene. Start loads a numbered court scene beside this one and then opens the
 * end screen with fixed arcade results. While the component is enabled, score and miss events both
 * lead to Outcome, which puts the camera back on the player and retires the ball.
 */
#include "simulation/Workshop.h"

#include "menus/EndGameScreen.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(Workshop)

void Workshop::Describe(Fields<Workshop>& f) { f.Add("loadCourtNum", &Workshop::loadCourtNum); }

void Workshop::OnEnable() {
    // The handlers capture this, so both subscriptions are kept in members and dropped in
    // OnDisable.
    score_ = Subscription(CourtManager::scoreEvent, [this](Player* p, Ball* b, int, ShotType) { Outcome(p, b); });
    miss_ = Subscription(CourtManager::missEvent, [this](Player* p, Ball* b, int, ShotType) { Outcome(p, b); });
}

void Workshop::OnDisable() {
    score_.Reset();
    miss_.Reset();
}

void Workshop::Outcome(Player*, Ball* ball) {
    if (GameCamera* camera = OptionalSingleton<GameCamera>()) camera->SetState(GameCamera::State::FollowingPlayer, false);
    if (ball) ball->Die(1.9f);
}

void Workshop::Start() { StartRoutine(LoadHelper()); }

Routine Workshop::LoadHelper() {
    // Additive loading keeps this scene, and the routine running in it, alive. The default number
    // gives "Court-1100".
    AsyncOperation load = SceneManager::Get().LoadSceneAsync("Court-" + std::to_string(loadCourtNum), LoadSceneMode::Additive);
    while (!load.isDone()) co_await NextFrame();
    if (EndGameScreen* screen = EndGameScreen::i()) screen->Show(GameType::Arcade, EndGameType::GameClockExpired, 5, 0, 0, 5);
}

}  // namespace cs
