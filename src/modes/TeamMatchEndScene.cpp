/*
 * Builds a small stage for the end of a series. Show hides the match's players, stands two bots
 * with their control switched off as figures, starts their cheering when there were enough wins
 * and pans the camera over them. Hide undoes this by stopping the routines, destroying the figures
 * and turning the hidden renderers back on. Show reads the wins from the series manager, so it has
 * to run before the series is reset.
 */
#include "modes/TeamMatchEndScene.h"

#include "foundation/Utilityx.h"
#include "modes/GameManagerCalls.h"
#include "modes/GameState.h"
#include "modes/TeamMatchManager.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"
#include "players/PlayerManager.h"
#include "platform/render/Renderer.h"
#include "presentation/CameraUtilities.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(TeamMatchEndScene)

void TeamMatchEndScene::Describe(Fields<TeamMatchEndScene>& f) {
    f.Add("cameraView", &TeamMatchEndScene::cameraView)
        .Add("cameraView2", &TeamMatchEndScene::cameraView2)
        .Add("leftPlayerTrans", &TeamMatchEndScene::leftPlayerTrans)
        .Add("rightPlayerTrans", &TeamMatchEndScene::rightPlayerTrans)
        .Add("fireworksGO", &TeamMatchEndScene::fireworksGO);
}

Player* TeamMatchEndScene::StandFigure(Transform* at, int characterID) {
    PlayerManager* roster = OptionalSingleton<PlayerManager>();
    if (!roster || !at) return nullptr;
    Bot* bot = roster->AddBot(at->position(), 0, characterID);
    Player* p = bot ? bot->GetPlayer() : nullptr;
    if (!p) return nullptr;
    // Bot and player scripts are both disabled so that the figure stays where it is put; the pose
    // routine drives its animator directly.
    bot->SetEnabled(false);
    p->SetEnabled(false);
    // AddBot was given only a position, so the facing is set here.
    p->transform()->SetPositionAndRotation(at->position(), at->rotation());
    return p;
}

void TeamMatchEndScene::HideMatchPlayers() {
    GameState* state = GameState::i();
    if (!state) return;
    for (const Ref<Player>& p : state->Players) {
        if (!p) continue;
        for (Renderer* r : p->gameObject()->GetComponentsInChildren<Renderer>(true)) {
            // Parts that were already invisible are not recorded, so ShowMatchPlayers leaves them
            // invisible.
            if (!r->enabled()) continue;
            r->SetEnabled(false);
            hiddenMatchParts.emplace_back(r);
        }
    }
}

void TeamMatchEndScene::ShowMatchPlayers() {
    for (const Ref<Renderer>& r : hiddenMatchParts)
        if (r) r->SetEnabled(true);
    hiddenMatchParts.clear();
}

void TeamMatchEndScene::Show() {
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    const int wins = series ? series->GetWins() : 0;
    Utilityx::SetVisibility(transform(), true);
    // Hiding comes before the figures are made, so their own renderers cannot be caught by it.
    HideMatchPlayers();
    CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
    const int selected = catalogue ? catalogue->SelectedCharacterID() : -1;
    mainPlayer = StandFigure(leftPlayerTrans.get(), selected);
    otherPlayer = StandFigure(rightPlayerTrans.get(), catalogue ? catalogue->OtherCharForID(selected) : -1);
    if (Camera* main = Camera::main()) main->fieldOfView = 38.0f;
    // With 3 or 4 wins the figures cheer; 5 wins add the fireworks.
    if (wins > 2) {
        StartRoutine("WinPoseHelper", WinPoseHelper(mainPlayer, wins));
        StartRoutine("WinPoseHelper", WinPoseHelper(otherPlayer, wins));
    }
    if (wins == 5)
        if (GameObject* fireworks = fireworksGO.get()) fireworks->SetActive(true);
    GameCamera* cam = OptionalSingleton<GameCamera>();
    flow::CameraFollowTransform(cam, cameraView.get(), 1000.0f);
    if (cam) cam->SetState(GameCamera::State::Action, false);
    if (cameraView && cameraView2)
        CameraUtilities::PanCamera(cameraView.get(), cameraView2.get(), 2.0f, false, Vector3InterpolationFunction::Hermite);
}

// Awake calls this too, before any figure exists, so each step has to cope with nothing to undo.
void TeamMatchEndScene::Hide() {
    Utilityx::SetVisibility(transform(), false);
    // The pose routines loop for as long as their figure has an animator, so they are stopped
    // before the figures are destroyed.
    StopAllRoutines();
    if (Player* p = mainPlayer.get()) Destroy(p->gameObject());
    if (Player* p = otherPlayer.get()) Destroy(p->gameObject());
    mainPlayer = nullptr;
    otherPlayer = nullptr;
    ShowMatchPlayers();
}

// Loops through a pose held for 1 s and then idle 0 for 3 to 8 s. Each figure has its own routine
// and its own random waits, so the two drift apart.
Routine TeamMatchEndScene::WinPoseHelper(Ref<Player> figure, int wins) {
    const int cheering[] = {103, 300}, calm[] = {0, 102};
    const int* poses = wins > 2 ? cheering : calm;
    for (;;) {
        // Range(0, 2) gives 0 or 1, an index into the two poses; both draws may pick the same one.
        const int a = poses[Random::Range(0, 2)], b = poses[Random::Range(0, 2)];
        PlayerAnimator* animator = figure ? figure->playerAnimator.get() : nullptr;
        if (!animator) co_return;
        animator->SetIdle(Random::Range(0, 2) == 0 ? a : b);
        co_await WaitForSeconds(1.0f);
        // The figure may have gone during the wait, so its animator is looked up again.
        if (PlayerAnimator* again = figure ? figure->playerAnimator.get() : nullptr) again->SetIdle(0);
        co_await WaitForSeconds(Random::Range(3.0f, 8.0f));
    }
}

}  // namespace cs
