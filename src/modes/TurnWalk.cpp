#include "modes/TurnWalk.h"

#include "modes/GameState.h"
#include "online/MultiplayerManager.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerAnimator.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs::turnwalk {

namespace {
// How far inside the court's edge the waiting point is kept.
constexpr float kFloorMargin = 5.0f;
// The walkers' speed, as a share of their base speed. Faster walks stop short of the waiting point
// beside the court on this floor and never arrive.
constexpr float kWalkSpeed = 1.0f;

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

// The point lies past this court's walkable floor, where no walk arrives: it is kept on the floor.
Vector3 WaitingPoint() {
    const Vector3 beside = CourtPoint("Free Throw Transform") + 13.0f * Vector3::right() + 33.0f * Vector3::forward();
    return Court::ConstrainToCourt(beside, kFloorMargin);
}

void Start(bool mainShot, Vector3 shootingPoint, const std::function<void(Player*)>& arrived) {
    const Vector3 waiting = WaitingPoint();
    for (size_t i = 0; i < 2; ++i) {
        Player* p = WalkerAt(i);
        if (!p) continue;
        if (PlayerAnimator* pose = p->playerAnimator.get()) pose->SetIdle(0);
        p->SetControlState(static_cast<int>(PlayerAgent::MovementType::Locked));
        const bool toWaiting = (i == 0) == mainShot;
        p->SetTarget(nullptr, toWaiting ? waiting : shootingPoint, arrived);
        p->SetMovementSpeed(kWalkSpeed * p->BaseSpeed());
    }
}

void Arrive(Player* player) {
    if (!player) return;
    if (PlayerAnimator* pose = player->playerAnimator.get())
        pose->SetIdle(player->PlayerNum() == 1 || player->PlayerNum() == 3 ? 2 : 0);
    player->SetMovementSpeed(1.0f);
    player->SetControlState(static_cast<int>(PlayerAgent::MovementType::Free));
}

void ArriveFacingRightBasket(Player* player) {
    Arrive(player);
    CourtManager* court = OptionalSingleton<CourtManager>();
    Basket* basket = court ? court->RightBasket() : nullptr;
    if (player && basket) player->FacePosition(basket->transform()->position());
}

bool Walking() {
    for (size_t i = 0; i < 2; ++i)
        if (Player* p = WalkerAt(i); p && p->GetPlayerAgent() && p->GetPlayerAgent()->Locked()) return true;
    return false;
}

Player* TurnPlayer(bool serverShoots, bool shooter) {
    if (GameState::SingleplayerGame()) return GameState::i()->MainPlayer().get();
    MultiplayerManager* match = OptionalSingleton<MultiplayerManager>();
    if (!match) return nullptr;
    return serverShoots == shooter ? match->serverPlayer.get() : match->clientPlayer.get();
}

}  // namespace cs::turnwalk
