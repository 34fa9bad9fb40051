#include "menus/StorePlayer.h"

#include "menus/Playerboard.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(StorePlayer)

void StorePlayer::Start() {
    started_ = true;
    player = GetComponent<Player>();
    StartRoutine("TauntHelper", TauntHelper());
}

// The stand is hidden on leaving the store and on the dunks category, which ended the taunts.
void StorePlayer::OnEnable() {
    if (started_) StartRoutine("TauntHelper", TauntHelper());
}

Routine StorePlayer::TauntHelper() {
    while (true) {
        co_await WaitForSeconds(Random::Range(6.0f, 20.0f));
        Playerboard* board = ::cs::FindObjectOfType<Playerboard>();
        if (board && board->RosterState() == cs::RosterState::Balls) continue;
        if (Player* p = player.get()) p->Taunt(-1, false);
    }
}

}  // namespace cs
