// MultiplayerManager: the receivers of the players' messages. Each acts only on a player of the
// peer's side, with finite values (the reader drops the rest), a rotation that is not zero
// (normalised), positions inside the court's playable space (its floor and the heights above it that
// play reaches) and numbers the catalogue and the animator know; a
// message that does not fit is dropped with one log line.
#include <algorithm>
#include <cmath>

#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "online/MultiplayerManager.h"
#include "players/CharacterManager.h"
#include "platform/core/LogThrottle.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"

namespace cs {

namespace {

// A peer can send a message every frame: each kind of line is written ten times a second at most.
constexpr LogThrottle kPlayerMessageLines{10};

void Drop(const char* type) { kPlayerMessageLines.Warning(std::string("Dropped a ") + type + " message that does not fit the match", type); }

bool GameOn() {
    CourtManager* c = CourtManager::Exists() ? CourtManager::i() : nullptr;
    return c && c->GameOn();
}

// Every worth a basket can have before multipliers: plain shots, and hotspot-priced shots and dunks.
bool KnownWorth(int points) {
    for (int p : {0, 1, 2, 3, 10, 25, 50})
        if (points == p) return true;
    return false;
}

Vector3 OnCourt(const Vector3& p, float padding = 0.0f) { return Court::ConstrainToPlayableSpace(p, padding); }

void PlaceAt(Player* p, const Vector3& position) {
    p->transform()->SetPosition(OnCourt(position));
    p->previousMovementDir = Vector3::zero();
}

}  // namespace

Ball* MultiplayerManager::GiveRemotePlayerBall(Player* p) {
    BallManager* bm = BallManager::Exists() ? BallManager::i() : nullptr;
    if (!bm) return nullptr;
    // Each stun knocks the given ball loose, so a peer could ask for a new one every message: past the
    // bound the oldest ball lying loose goes back to the pool and comes out again; none is made while
    // all of them are held or in the air.
    std::erase_if(peerBalls_, [](const Ref<Ball>& r) { return !r || !r->gameObject()->activeSelf(); });
    if (peerBalls_.size() >= kMaxPeerBalls) {
        kPlayerMessageLines.Warning("Other player already has all the balls he can play!", "peer balls");
        auto loose = std::find_if(peerBalls_.begin(), peerBalls_.end(),
                                  [](const Ref<Ball>& r) { return !r->Owner() && !r->IsShooting() && !r->IsPassing(); });
        if (loose == peerBalls_.end()) return nullptr;
        Ball* old = loose->get();
        peerBalls_.erase(loose);
        bm->DespawnBall(old);
    }
    MultiplayerGameManager* mg = MultiplayerGameManager::Exists() ? MultiplayerGameManager::i() : nullptr;
    const int id = mg && mg->opponentSelectedBall >= 0 ? mg->opponentSelectedBall : 1000;
    Ball* b = bm->CreateBall(p->transform()->position() + Vector3{0.0f, 3.0f, 0.0f}, id);
    if (!b) return nullptr;
    peerBalls_.push_back(b);
    b->Follow(p);
    return b;
}

void MultiplayerManager::Score(const ScorePacket& m) {
    if (!matchActive) return;
    Player* scorer = RemotePlayer(m.playerNum);
    if (!scorer || !KnownWorth(m.points) || !IsKnownShotType(m.shotType)) {
        Drop("SCORE");
        return;
    }
    if (CourtManager* court = CourtManager::Exists() ? CourtManager::i() : nullptr)
        court->Score(scorer, nullptr, m.points, static_cast<ShotType>(m.shotType));
}

void MultiplayerManager::GrabBall(const GrabBallPacket& m) {
    if (!GameOn()) return;
    Player* player = RemotePlayer(m.playerNum);
    BallRacks* racks = BallRacks::Exists() ? BallRacks::i() : nullptr;
    BallRack* rack = racks ? racks->RackForNum(m.rackNum) : nullptr;
    const Vector3& at = m.position;
    const bool finite = std::isfinite(m.sendTime) && std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z);
    if (!player || !rack || !finite) {
        Drop("GRAB_BALL");
        return;
    }
    player->transform()->SetPosition(OnCourt(m.position, 1.0f));
    player->previousMovementDir = Vector3::zero();
    rack->GiveBall(player);
}

void MultiplayerManager::PlayerUpdate(const PlayerUpdatePacket& m) {
    if (!GameOn()) return;
    Player* p = RemotePlayer(m.playerNum);
    const Quaternion& q = m.rotation;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!p || length < 1e-6f || m.currentSpeed < 0.0f) {
        Drop("PLAYER_UPDATE");
        return;
    }
    if (m.sendTime <= p->LastPlayerUpdateTime()) return;  // late on the unreliable channel
    const Quaternion rot{q.x / length, q.y / length, q.z / length, q.w / length};
    p->MultiplayerStateUpdate(OnCourt(m.position), rot, m.currentSpeed);
    p->previousMovementDir = m.movementDirection.sqrMagnitude() > 1.0f ? m.movementDirection.normalized()
                                                                        : m.movementDirection;
    p->SetLastPlayerUpdateTime(m.sendTime);
}

void MultiplayerManager::ShootBall(const ShootJumpPacket& m) {
    if (!matchActive) return;
    Player* p = RemotePlayer(m.playerNum);
    if (!p) {
        Drop("SHOOT_JUMP");
        return;
    }
    PlaceAt(p, m.position);
    if (!p->HoldsBall()) {
        kPlayerMessageLines.Warning("Other player not holding a ball!", "no ball");
        if (!GiveRemotePlayerBall(p)) return;
    }
    p->ShootJump(m.jumpVelocity);
}

void MultiplayerManager::ShootReleaseBall(const ShootReleasePacket& m) {
    if (!matchActive) return;
    Player* p = RemotePlayer(m.playerNum);
    if (!p || (m.willScore != 0 && m.willScore != 1)) {
        Drop("SHOOT_RELEASE");
        return;
    }
    if (!p->IsJumpShooting()) {
        kPlayerMessageLines.Warning("Uh oh, got shoot release event but the player isn't shooting!", "not shooting");
        return;
    }
    p->ShootRelease(m.willScore == 1, m.releaseOffset);
}

void MultiplayerManager::Dunk(const DunkPacket& m) {
    if (!matchActive) return;
    Player* p = RemotePlayer(m.playerNum);
    CharacterManager* cm = CharacterManager::i();
    if (!p || !cm || !cm->DunkForID(m.dunkNum)) {
        Drop("DUNK");
        return;
    }
    p->SetDunkPower(1.0f);
    // The peer's side decided the dunk; both sides must agree on it, so here its player takes the
    // dunk where the message puts him, whatever his last updates here said of his run. Only a player
    // who cannot shoot at all (already shooting or dunking, or off the court) refuses it.
    PlaceAt(p, m.position);
    if (!p->HoldsBall() && !GiveRemotePlayerBall(p)) return;
    if (!p->CanShoot()) {
        kPlayerMessageLines.Warning("Uh oh, got dunk event but player can't dunk!", "cannot dunk");
        return;
    }
    p->Dunk(m.dunkNum);
}

void MultiplayerManager::DunkRelease(const DunkReleasePacket& m) {
    if (!matchActive) return;
    Player* p = RemotePlayer(m.playerNum);
    Ball* b = p ? p->HoldingBall() : nullptr;
    if (!p || (m.willScore != 0 && m.willScore != 1)) {
        Drop("DUNK_RELEASE");
        return;
    }
    if (!b || !p->IsDunking()) {
        kPlayerMessageLines.Warning("Uh oh, got shoot release event but the player isn't dunking!", "not dunking");
        return;
    }
    b->SetShotWillScore(m.willScore == 1);
}

void MultiplayerManager::Stun(const StunPacket& m) {
    if (!matchActive) return;
    Player* p = RemotePlayer(m.playerNum);
    if (!p) {
        Drop("STUN");
        return;
    }
    p->transform()->SetPosition(OnCourt(m.position));
    p->Stun(OnCourt(m.facePosition));
}

void MultiplayerManager::Taunt(const TauntPacket& m) {
    if (!matchActive) return;
    Player* p = RemotePlayer(m.playerNum);
    if (!p || m.tauntNum < 1 || m.tauntNum > 3) {
        Drop("TAUNT");
        return;
    }
    p->Taunt(m.tauntNum, true);
}

void MultiplayerManager::PassBall(const PassPacket& m) {
    if (!matchActive) return;
    Player* p = RemotePlayer(m.playerNum);
    if (!p) {
        Drop("PASS");
        return;
    }
    p->Pass();
}

}  // namespace cs
