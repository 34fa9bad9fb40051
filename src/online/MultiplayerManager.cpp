#include "online/MultiplayerManager.h"

#include <cmath>

#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "players/Player.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(MultiplayerManager)

void MultiplayerManager::SendPacket(std::span<const uint8_t>, bool) {}

namespace {
// Every worth a basket can have before multipliers: plain shots, and hotspot-priced shots and dunks.
bool KnownWorth(int points) {
    for (int p : {0, 1, 2, 3, 10, 25, 50})
        if (points == p) return true;
    return false;
}
}  // namespace

void MultiplayerManager::EndMatch(EndGameType endReason, Player* winner) {
    if (!matchActive) return;
    CourtManager* court = OptionalSingleton<CourtManager>();
    const int ours = court ? court->OurScore() : 0, theirs = court ? court->OpponentScore() : 0;
    if (endReason == EndGameType::FinishedHotspots || endReason == EndGameType::FinishedAroundTheWorld ||
        endReason == EndGameType::FinishedShootout)
        winType = ours == theirs ? WinType::Draw : (theirs >= ours ? WinType::Lose : WinType::Win);
    else if (endReason == EndGameType::GameClockExpired)
        winType = winner && winner == GameState::i()->MainPlayer().get() ? WinType::Win : WinType::Lose;
    matchActive = false;
}

Player* MultiplayerManager::RemotePlayer(int playerNum) const {
    GameState* game = GameState::i();
    Player* local = game->MainPlayer().get();
    for (const Ref<Player>& r : game->Players) {
        Player* p = r.get();
        if (!p || p->PlayerNum() != playerNum || p == local) continue;
        if (opponentPlayer && p != opponentPlayer.get()) continue;
        return p;
    }
    return nullptr;
}

void MultiplayerManager::Score(const ScorePacket& message) {
    if (!matchActive) return;
    Player* scorer = RemotePlayer(message.playerNum);
    if (!scorer || !KnownWorth(message.points) || !IsKnownShotType(message.shotType)) {
        Log::Warning("Dropped a SCORE message that does not fit the match");
        return;
    }
    if (CourtManager* court = OptionalSingleton<CourtManager>())
        court->Score(scorer, nullptr, message.points, static_cast<ShotType>(message.shotType));
}

void MultiplayerManager::GrabBall(const GrabBallPacket& message) {
    CourtManager* court = OptionalSingleton<CourtManager>();
    if (!court || !court->GameOn()) return;
    const Vector3& at = message.position;
    Player* player = RemotePlayer(message.playerNum);
    BallRacks* racks = OptionalSingleton<BallRacks>();
    BallRack* rack = racks ? racks->RackForNum(message.rackNum) : nullptr;
    if (!player || !rack || !std::isfinite(message.sendTime) || !std::isfinite(at.x) || !std::isfinite(at.y) ||
        !std::isfinite(at.z)) {
        Log::Warning("Dropped a GRAB_BALL message that does not fit the match");
        return;
    }
    player->transform()->SetPosition(Court::ConstrainToCourt(at, 1.0f));
    player->previousMovementDir = Vector3::zero();
    rack->GiveBall(player);
}

}  // namespace cs
