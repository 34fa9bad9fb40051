/*
 * Drives a computer player by linking its decision logic, its Player and its navigation agent.
 * StartHelper gives the bot to the logic once, Update and AnimatorIK then forward to it, and the
 * logic can call back into the actions and queries here. An action goes to the BotHands when they
 * are set and otherwise straight to the Player. Jump shots and taunts run as routines, so they
 * outlast the call that started them and read the player reference again after each wait.
 */
#include "players/Bot.h"

#include <array>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "players/AnimationManager.h"
#include "players/BotHands.h"
#include "players/CharacterManager.h"
#include "players/NormalBotAI.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"

namespace cs {

CS_REGISTER_COMPONENT(Bot)

namespace {

GameDifficulty BotDifficulty() {
    GameManager* gm = GameManager::Current();
    return gm ? gm->difficulty : GameDifficulty::Medium;
}

Ball* MainBall() {
    BallManager* pool = BallManager::Exists() ? BallManager::i() : nullptr;
    return pool ? pool->MainBall() : nullptr;
}

// Leaves height out, so a floor spot can be measured against the rim: from (0, 0, 0) to (3, 3, 4)
// it gives 9 + 16 = 25.
float FlatSqrDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Bounds the hits looked at per ray. Awake reserves the same number, so PlayersInPath fills its
// list without allocating.
constexpr int kPathHits = 8;

}  // namespace

void Bot::Describe(Fields<Bot>& f) { f.Add("botAI", &Bot::botAI); }

void Bot::Awake() {
    player = GetComponent<Player>();
    playerAgent = GetComponent<PlayerAgent>();
    isThinking = false;
    inPath_.reserve(kPathHits);
    if (!botAI) botAI = AddComponent<NormalBotAI>();
}

void Bot::Start() {
    started_ = true;
    StartRoutine("StartHelper", StartHelper());
}

// The taunts last the bot's life: a deactivation (the versus start hides the players) ended them.
void Bot::OnEnable() {
    // Before Start has run this does nothing, because StartHelper launches the taunts itself.
    if (started_) StartRoutine("TauntHelper", TauntHelper());
}

Routine Bot::StartHelper() {
    if (BotAI* ai = botAI.get()) ai->Setup(this);
    GameState* gs = GameState::i();
    // In an active one-on-one the bot waits, a frame at a time, until somebody owns the main ball,
    // and only then thinks. For other game types this routine leaves isThinking alone, so
    // StartThinking has to be called from elsewhere.
    if (gs->GameActive && gs->GameType == GameType::ArcadeOneOnOne) {
        for (;;) {
            Ball* b = MainBall();
            if (b && b->Owner()) break;
            co_await NextFrame{};
        }
        StartThinking();
    }
    StartRoutine("TauntHelper", TauntHelper());
}

void Bot::Update() {
    if (BotAI* ai = botAI.get()) ai->UpdateAI(this);
}

void Bot::AnimatorIK() {
    if (BotAI* ai = botAI.get()) ai->AnimatorIK();
}

Player* Bot::GetPlayer() const { return player.get(); }
PlayerAgent* Bot::GetPlayerAgent() const { return playerAgent.get(); }

void Bot::StartThinking() {
    isThinking = true;
    if (!hands) SetSpeed();
}

void Bot::StopThinking() {
    isThinking = false;
    ClearAgentTarget();
    if (Player* p = player.get()) p->didMove = false;
}

void Bot::SetSpeed() {
    Player* p = player.get();
    CharacterManager* cm = CharacterManager::Exists() ? CharacterManager::i() : nullptr;
    if (!p || !cm) return;
    float mult = 1.0f;
    switch (BotDifficulty()) {
        case GameDifficulty::Easy: mult = 1.3f; break;
        case GameDifficulty::Medium: mult = 1.45f; break;
        case GameDifficulty::Hard: mult = 1.6f; break;
    }
    // The product is clamped before the Lerp, so no bot runs faster than the top of speedRange. On
    // Medium an ability of 0.5 gives 0.725 of the way through the range, while 0.8 gives 1.16 and
    // is cut to 1.
    p->SetBaseSpeed(cm->speedRange.Lerp(Mathf::Clamp01(mult * p->speedAbility)));
}

Routine Bot::TauntHelper() {
    for (;;) {
        // Each round draws a new wait and checks once at its end. The bot taunts only if a
        // teammate, not itself, owns the ball and is not passing at that moment; otherwise it
        // waits another full round.
        co_await WaitForSeconds(Random::Range(10.0f, 60.0f));
        Player* p = player.get();
        Ball* b = CurrentBall();
        Player* owner = b ? b->Owner() : nullptr;
        if (p && owner && owner != p && owner->TeamNum() == p->TeamNum() && !owner->IsPassing()) Taunt();
    }
}

Ball* Bot::CurrentBall() const {
    const Player* p = player.get();
    Ball* held = p ? p->HoldingBall() : nullptr;
    return held ? held : MainBall();
}

void Bot::ClearAgentTarget() {
    if (PlayerAgent* a = playerAgent.get()) a->ClearTarget();
}

// ------------------------------------------------------------------ actions

void Bot::Block(Player* p) {
    // Drops the agent's destination first, so an old run target does not outlive the decision. A
    // null p is allowed: the bot then blocks without turning.
    ClearAgentTarget();
    Player* self = player.get();
    if (!self) return;
    if (hands) return hands->Block(p);
    if (p) self->FacePosition(p->transform()->position());
    self->Block(false);
}

void Bot::Pass() {
    ClearAgentTarget();
    if (hands) return hands->Pass();
    if (Player* self = player.get()) self->Pass();
}

void Bot::Steal(Player* p) {
    ClearAgentTarget();
    Player* self = player.get();
    if (!self) return;
    if (hands) return hands->Steal(p);
    if (p) self->FacePosition(p->transform()->position());
    self->Steal(false);
}

void Bot::Dunk() {
    ClearAgentTarget();
    if (hands) return hands->Dunk();
    if (Player* self = player.get()) self->Dunk(-1);
}

void Bot::ForceDunk() {
    Player* self = player.get();
    if (!self) return;
    // Hands get the dunk without a fixed outcome; the roll below applies only when the bot acts on
    // the player directly.
    if (hands) return hands->Dunk();
    // The integer Range leaves out its upper bound: on Easy 0 or 1 is drawn and half the dunks
    // score, above it 0 to 3 is drawn and three in four do.
    const bool scores = BotDifficulty() <= GameDifficulty::Easy ? Random::Range(0, 2) == 0 : Random::Range(0, 4) > 0;
    self->Dunk(-1);
    if (Ball* b = self->HoldingBall()) b->SetShotWillScore(scores);
}

void Bot::ForceShot(bool willScore) {
    ClearAgentTarget();
    ForceShotB(Vector3::zero(), willScore);
}

void Bot::ForceShotB(Vector3 jumpVel, bool score) {
    Player* self = player.get();
    // Checked ahead of both routes, so neither the hands nor ShootHelper starts a shot the player
    // cannot take.
    if (!self || !self->CanShoot()) return;
    if (hands) return hands->Shoot(score);
    StartRoutine("ShootHelper", ShootHelper(jumpVel, score));
}

void Bot::Taunt() {
    if (hands) return hands->Taunt();
    if (Player* self = player.get()) self->Taunt(-1, true);
}

Routine Bot::ShootHelper(Vector3 jumpVel, bool score) {
    Player* self = player.get();
    self->ShootJump(jumpVel);
    AnimationManager* am = AnimationManager::Exists() ? AnimationManager::i() : nullptr;
    // Releases 0.02 s after the ideal moment, which is 0.82 s after the jump with the default
    // timing.
    co_await WaitForSeconds((am ? am->perfectShotTime : 0.8f) + 0.02f);
    // The player is fetched again because it may have gone during the wait.
    if (Player* p = player.get()) p->ShootRelease(score, 0.8f);
}

// ------------------------------------------------------------------ queries

bool Bot::OnShootingCourtSide() const {
    const Player* p = player.get();
    if (!p) return false;
    const float x = p->transform()->position().x;
    // Team 0 attacks towards positive x and the other side towards negative x; standing exactly on
    // x = 0 counts for neither.
    return p->TeamNum() == 0 ? x > 0.0f : x < 0.0f;
}

bool Bot::AtGoodShootingLocation() const { return Court::CalculateShotWorth(player.get()) == 2; }

bool Bot::OpponentNearby() const {
    const Player* p = player.get();
    const Player* o = p ? p->ClosestOpponent() : nullptr;
    return o && (o->transform()->position() - p->transform()->position()).sqrMagnitude() < 25.0f;
}

bool Bot::IsOpenWithBall() const {
    const Player* p = player.get();
    return p && p->HoldsBall() && !OpponentNearby();
}

bool Bot::NearbyOpponentTryingToSteal() const {
    const Player* p = player.get();
    const Player* o = p ? p->ClosestOpponent() : nullptr;
    // The limit is 6 units squared, one unit wider than OpponentNearby, so a steal tried from 5.5
    // units away is noticed here although that query says nobody is near.
    return o && (o->transform()->position() - p->transform()->position()).sqrMagnitude() < 36.0f && o->IsStealing();
}

bool Bot::OpponentIsShootingAndFurtherAway() const {
    const Player* p = player.get();
    const Ball* b = MainBall();
    Basket* basket = b && b->Owner() ? Basket::BasketForActiveTeam() : nullptr;
    if (!p || !basket) return false;
    const Vector3 at = p->transform()->position(), hoop = basket->transform()->position();
    const Vector3 ballAt = b->transform()->position();
    // Distances are squared on both sides, so no root is needed. With the bot 5 units from the
    // hoop, the ball 10 from it and 6 between them, 25 < 100 and 36 < 144 hold and the answer is
    // true.
    return (at - hoop).sqrMagnitude() < (ballAt - hoop).sqrMagnitude() && (ballAt - at).sqrMagnitude() < 144.0f;
}

const std::vector<Player*>& Bot::PlayersInPath(Vector3 dir, bool opponentsOnly) {
    inPath_.clear();
    Player* self = player.get();
    if (!self || dir.sqrMagnitude() == 0.0f) return inPath_;
    // From the body's centre: a line along the floor would pass under every capsule.
    const CharacterController* cc = self->characterController.get();
    const Vector3 origin = self->transform()->position() + (cc ? cc->center() : Vector3::zero());
    std::array<RaycastHit, kPathHits> hits;
    const int n = Physics::RaycastNonAlloc(Ray(origin, dir.normalized()), hits, 20.0f, 1 << Ball::kPlayerLayer,
                                           QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        Collider* c = hits[static_cast<size_t>(i)].collider.get();
        // The collider may sit on a child object, so the player is looked up through the parents.
        Player* hit = c ? c->GetComponentInParent<Player>() : nullptr;
        if (!hit || hit == self) continue;
        if (opponentsOnly && hit->TeamNum() == self->TeamNum()) continue;
        inPath_.push_back(hit);
    }
    return inPath_;
}

int Bot::SpotWorth(const Vector3& spot, int teamNum) {
    // Any placement other than TwoPointer counts as 3 here, so the result is never 0.
    return Court::GetPlacement(spot, spot + Vector3{0.0f, 3.0f, 0.0f}, 0.0f, teamNum) == ShotPlacement::TwoPointer ? 2
                                                                                                                  : 3;
}

Vector3 Bot::SensibleShotLocation(int forPoints) {
    Player* self = player.get();
    if (!self) return Vector3::zero();
    const int team = self->TeamNum();
    const Player* mate = self->Teammate();
    // More than 8 units from the teammate counts as far. Without a teammate this is false, and
    // only the spot's worth can accept it early.
    auto farFromMate = [&](const Vector3& c) {
        return mate && (c - mate->transform()->position()).sqrMagnitude() > 64.0f;
    };
    Vector3 c = Court::RandomPosition(team, true);
    if (farFromMate(c) || SpotWorth(c, team) == forPoints) return c;
    Basket* basket = self->TargetBasket();
    for (int extra = 1; extra <= 10; ++extra) {
        c = Court::RandomPosition(team, true);
        int worth = SpotWorth(c, team);
        // Beyond 18 units from the rim the worth becomes 10, which matches neither 2 nor 3, so
        // such a spot passes only by being far from the teammate or by being the tenth redraw,
        // which is taken whatever it is.
        if (basket && FlatSqrDistance(c, basket->RimEdgePosition()) > 324.0f) worth = 10;
        if (farFromMate(c) || extra == 10 || worth == forPoints) return c;
    }
    return c;
}

}  // namespace cs
