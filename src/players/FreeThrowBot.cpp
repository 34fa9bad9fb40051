/*
 * Points the figure's gaze at the main player's head on each frame, through the animator that
 * OnEnable looks up anew whenever the component is enabled.
 */
#include "players/FreeThrowBot.h"

#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(FreeThrowBot)

void FreeThrowBot::OnEnable() {
    Player* p = GetComponent<Player>();
    player = p;
    animator = p ? p->animator.get() : nullptr;
}

void FreeThrowBot::Update() {
    Animator* a = animator.get();
    GameState* gs = GameState::i();
    Player* main = gs ? gs->MainPlayer().get() : nullptr;
    if (a && main) a->SetLookAtPosition(main->HeadPosition());
}

}  // namespace cs
