#include "modes/TurnWalk.h"

#include "modes/GameState.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerAnimator.h"
#include "simulation/Court.h"

namespace cs::turnwalk {

namespace {
Player* WalkerAt(size_t index) {
    const std::vector<Ref<Player>>& players = GameState::i()->Players;
    return index < players.size() ? players[index].get() : nullptr;
}
}  // namespace

Vector3 CourtPoint(const char* location) {
    Court* court = Court::current();
    Transform* t = court ? court->Location(location) : nullptr;
    return t ? t->position() : Vector3::zero();
}

Vector3 WaitingPoint() { return CourtPoint("Free Throw Transform") + 13.0f * Vector3::right() + 33.0f * Vector3::forward(); }

void Start(bool mainShot, Vector3 shootingPoint, const std::function<void(Player*)>& arrived) {
    const Vector3 waiting = WaitingPoint();
    for (size_t i = 0; i < 2; ++i) {
        Player* p = WalkerAt(i);
        if (!p) continue;
        if (PlayerAnimator* pose = p->playerAnimator.get()) pose->SetIdle(0);
        p->SetControlState(static_cast<int>(PlayerAgent::MovementType::Locked));
        const bool toWaiting = (i == 0) == mainShot;
        p->SetTarget(nullptr, toWaiting ? waiting : shootingPoint, arrived);
        p->SetMovementSpeed(1.2f * p->BaseSpeed());
    }
}

void Arrive(Player* player) {
    if (!player) return;
    if (PlayerAnimator* pose = player->playerAnimator.get())
        pose->SetIdle(player->PlayerNum() == 1 || player->PlayerNum() == 3 ? 2 : 0);
    player->SetMovementSpeed(1.0f);
    player->SetControlState(static_cast<int>(PlayerAgent::MovementType::Free));
}

bool Walking() {
    for (size_t i = 0; i < 2; ++i)
        if (Player* p = WalkerAt(i); p && p->GetPlayerAgent() && p->GetPlayerAgent()->Locked()) return true;
    return false;
}

}  // namespace cs::turnwalk
