/*
 * Runs a small game without the usual game flow: Start optionally swaps the court, makes the main
 * player, then switches on controls, score display, camera and rack around it. While enabled it
 * listens for scores and misses, which bring the camera back to the player and retire the ball.
 * The interface parts are optional, and each is skipped when the scene lacks it.
 */
#include "players/PlayerWorkshop.h"

#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Random.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/BallRack.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "ui/DunkBarUI.h"
#include "ui/FlyingTextManager.h"
#include "ui/ScoreUI.h"
#include "ui/UIButton.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerWorkshop)

void PlayerWorkshop::Describe(Fields<PlayerWorkshop>& f) {
    f.Add("ballRack", &PlayerWorkshop::ballRack).Add("loadCourtNum", &PlayerWorkshop::loadCourtNum);
}

// Lets a button call AddBot by this string, so the string must match the one stored in content.
void PlayerWorkshop::Messages(MessageMap<PlayerWorkshop>& m) { m.On<&PlayerWorkshop::AddBot>("AddBot"); }

void PlayerWorkshop::OnEnable() {
    // Both handlers capture this and are released in OnDisable.
    score_ = Subscription(CourtManager::scoreEvent,
                          [this](Player* p, Ball* b, int points, ShotType t) { OnScore(p, b, points, t); });
    miss_ = Subscription(CourtManager::missEvent,
                         [this](Player* p, Ball* b, int points, ShotType t) { OnMiss(p, b, points, t); });
}

void PlayerWorkshop::OnDisable() {
    score_.Reset();
    miss_.Reset();
}

void PlayerWorkshop::Start() { StartRoutine("StartHelper", StartHelper()); }

Routine PlayerWorkshop::StartHelper() {
    // With -1 the court already in the scene stays. Otherwise it is destroyed and, for example, 3
    // loads "Court-3" beside this scene; the wait keeps the player from being made before its
    // court is there.
    if (loadCourtNum != -1) {
        if (Court* c = Court::current()) Destroy(c->gameObject());
        co_await SceneManager::Get().LoadSceneAsync("Court-" + std::to_string(loadCourtNum), LoadSceneMode::Additive);
    }
    GameState* gs = GameState::i();
    CharacterManager* cm = CharacterManager::i();
    if (!gs || !cm) co_return;
    gs->CurrentState = GameState::State::Playing;
    Player* main = cm->InstantiatePlayer();
    if (!main) co_return;
    main->computerControlled = false;
    main->SetTeamNum(0);
    main->playerNum = 0;
    main->courtSide = 1.0f;
    // Must come before FollowMainPlayer, which asks GameState for the main player and does nothing
    // without one.
    gs->AddPlayer(main, true);

    Controller* controller = Controller::Exists() ? Controller::i() : nullptr;
    DunkBarUI* bar = DunkBarUI::Exists() ? DunkBarUI::i() : nullptr;
    if (controller) controller->SetMainPlayer(main);
    if (bar) bar->SetPlayer(main);
    gs->SetGameActive(true);
    if (CourtManager* court = CourtManager::Exists() ? CourtManager::i() : nullptr) court->SetGameOn(true);
    if (controller) {
        // Stealing and blocking are off here while taunts are on.
        controller->canSteal = false;
        controller->canTaunt = true;
        controller->canBlock = false;
        controller->SetAcceptsInput(true);
        controller->Show(false);
    }
    if (bar) bar->Show();
    if (ScoreUI* header = OptionalSingleton<ScoreUI>()) {
        header->NewGame();
        header->Show();
    }
    FollowMainPlayer();
    if (BallRack* rack = ballRack.get()) rack->Fill(-1);
    // The workshop's own buttons (its "AddBot" sign) take presses once the player stands.
    for (UIButton* b : gameObject()->GetComponentsInChildren<UIButton>(true)) b->Show();
}

void PlayerWorkshop::FollowMainPlayer() {
    GameCamera* cam = OptionalSingleton<GameCamera>();
    GameState* gs = GameState::i();
    Player* main = gs ? gs->MainPlayer().get() : nullptr;
    if (!cam || !main) return;
    cam->FollowingPlayer = main;
    cam->SetState(GameCamera::State::FollowingPlayer, false);
}

void PlayerWorkshop::AddBot() {
    CharacterManager* cm = CharacterManager::i();
    GameState* gs = GameState::i();
    if (!cm || !gs) return;
    // The upper bound is exclusive, which gives 1001 to 1008.
    Player* p = cm->InstantiatePlayer(Random::Range(1001, 1009));
    if (!p) return;
    p->computerControlled = true;
    p->SetTeamNum(1);
    // Every bot added here gets team 1 and number 2, so a lookup by number finds only the first of
    // them in the list.
    p->playerNum = 2;
    p->courtSide = -1.0f;
    p->gameObject()->SetName(p->gameObject()->name() + " (Opponent 1)");
    p->gameObject()->AddComponent<Bot>();
    gs->AddPlayer(p, false);
}

// The text shows the points in relation to the scorer's team. Scorer and ball may each be null,
// and the camera returns either way.
void PlayerWorkshop::OnScore(Player* player, Ball* ball, int points, ShotType) {
    FollowMainPlayer();
    if (ball) ball->Die(1.9f);
    if (player)
        if (FlyingTextManager* texts = OptionalSingleton<FlyingTextManager>())
            texts->CreateText(player, points, player->TeamNum());
}

// Treats the ball as a score does but shows no text.
void PlayerWorkshop::OnMiss(Player*, Ball* ball, int, ShotType) {
    FollowMainPlayer();
    if (ball) ball->Die(1.9f);
}

}  // namespace cs
