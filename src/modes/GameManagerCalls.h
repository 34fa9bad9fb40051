#pragma once
// The game manager's calls into the camera rig, the HUD, the court's hand-over and the bots' brains.
// Each asks for the neighbour's operation by its name and does the least a game needs while that
// operation is not there yet (the camera, HUD and bot brains are built beside the game flow).
#include <concepts>
#include <string>

#include "modes/GameState.h"
#include "platform/render/Camera.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "presentation/GameCamera.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIManager.h"

namespace cs::flow {

template <class C>
void CameraNewGame(C* cam, bool firstGame, float defaultFOV) {
    if (!cam) return;
    if constexpr (requires { cam->NewGame(firstGame); }) {
        cam->NewGame(firstGame);
    } else {
        if (Camera* main = Camera::main()) main->fieldOfView = defaultFOV;
        cam->SetState(C::State::Idle, true);
    }
}

template <class C>
bool CameraPanningForNewGame(C* cam) {
    if constexpr (requires { cam->panningForNewGame; })
        return cam && cam->panningForNewGame;
    else
        return false;
}

template <class C>
void CameraEndGame(C* cam) {
    if (!cam) return;
    if constexpr (requires { cam->EndGame(); })
        cam->EndGame();
    else
        cam->SetState(C::State::Action, false);
}

/// The camera eases toward t at that rate (1000 snaps); without the rig's follow state it snaps at once.
template <class C>
void CameraFollowTransform(C* cam, Transform* t, float smoothing) {
    if (!t) return;
    if constexpr (requires {
                      cam->FollowTransform = t;
                      cam->smoothing = smoothing;
                  }) {
        if (cam) {
            cam->FollowTransform = t;
            cam->smoothing = smoothing;
            cam->SetState(C::State::FollowTransform, true);
            return;
        }
    }
    if (Camera* main = Camera::main()) main->transform()->SetPositionAndRotation(t->position(), t->rotation());
}

template <class C>
void CameraShake(C* cam, float amount) {
    if constexpr (requires { cam->Shake(amount); })
        if (cam) cam->Shake(amount);
}

/// Controller switches of the game type, then the controls shown.
inline void ShowControllerForPlay() {
    Controller* c = OptionalSingleton<Controller>();
    if (!c) return;
    const GameType t = GameState::i()->GameType;
    c->canSteal = t == GameType::Arcade;
    c->canBlock = GameState::i()->GameActive &&
                  (t == GameType::Arcade || t == GameType::ArcadeOneOnOne || t == GameType::Practice);
    c->canTaunt = GameState::HotspotsGame() || GameState::AroundTheWorldGame() || GameState::ShootoutGame() ||
                  GameState::PracticeGame();
    c->Show(false);
}

template <class U>
void UIShowControls(U* ui) {
    if constexpr (requires { ui->ShowControls(); }) {
        if (ui) ui->ShowControls();
    } else {
        ShowControllerForPlay();
    }
}

template <class U>
void UIShowHeader(U* ui) {
    if constexpr (requires { ui->ShowHeader(); })
        if (ui) ui->ShowHeader();
}

template <class U>
void UIHideAll(U* ui) {
    if constexpr (requires { ui->HideAll(); }) {
        if (ui) ui->HideAll();
    } else if (Controller* c = OptionalSingleton<Controller>()) {
        c->Hide(true);
    }
}

template <class U>
void UINewGame(U* ui, bool firstGame) {
    if constexpr (requires { ui->NewGame(firstGame); })
        if (ui) ui->NewGame(firstGame);
}

/// The UI's end-of-game sequence, or a finished handle while it has none.
template <class U>
RoutineHandle UIEndGame(U* ui) {
    if constexpr (requires { { ui->EndGame() } -> std::same_as<RoutineHandle>; })
        if (ui) return ui->EndGame();
    return {};
}

template <class B>
void BotStartThinking(B* bot) {
    if constexpr (requires { bot->StartThinking(); })
        if (bot) bot->StartThinking();
}

/// The arcade hand-over after a basket: the scorer taunts and the other team gets the ball.
template <class M>
void TauntAndGiveTeamBall(M* court, Player* scorer, int team, bool shotClockExpired, bool replay) {
    if constexpr (requires { court->TauntAndGiveTeamBall(scorer, team, shotClockExpired, replay); })
        if (court) court->TauntAndGiveTeamBall(scorer, team, shotClockExpired, replay);
}

template <class F>
void CreateText(F* texts, Player* player, int points, int team) {
    if constexpr (requires { texts->CreateText(player, points, team); })
        if (texts) texts->CreateText(player, points, team);
}

template <class F, class B>
void CreateDunkText(F* texts, B* basket, int points, int team) {
    if constexpr (requires { texts->CreateDunkText(basket, points, team); })
        if (texts) texts->CreateDunkText(basket, points, team);
}

template <class F>
void CreateMissText(F* texts, Player* player, const std::string& text) {
    if constexpr (requires { texts->CreateMissText(player, text); })
        if (texts) texts->CreateMissText(player, text);
}

template <class F>
bool ShowMissHints(F* texts) {
    if constexpr (requires { texts->showMissHints; })
        return texts && texts->showMissHints;
    else
        return false;
}

/// The title menu back to its main state unless it is there already.
template <class T>
void TitleShowMainMenu(T* title) {
    if constexpr (requires { title->ShowMainMenu(); })
        if (title) title->ShowMainMenu();
}

}  // namespace cs::flow
