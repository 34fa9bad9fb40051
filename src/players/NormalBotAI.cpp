/*
 * Plays one bot: it decides at short intervals what to do and steers the agent toward the chosen
 * target. UpdateAI runs BotAIStep, which counts down the timers and calls MakeDecision; that works
 * out who has the ball and how pressing the moment is, then hands over to the loose-ball, attack
 * or defence branch. The branches set targets on the PlayerAgent or give orders to the Bot, and
 * arrivedAtTarget finishes a run. Setup must come first, and ChangeTeamEvent picks the opponent
 * held in targetPlayer, without which the defence does nothing.
 */
#include "players/NormalBotAI.h"

#include <algorithm>
#include <cmath>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "players/Bot.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"

namespace cs {

CS_REGISTER_COMPONENT(NormalBotAI)

namespace {

/// One in n, rolled once.
bool Chance(int n) { return Random::Range(0, n) == 0; }

// Medium stands in when no game manager is running.
GameDifficulty NormalBotDifficulty() {
    GameManager* gm = GameManager::Current();
    return gm ? gm->difficulty : GameDifficulty::Medium;
}

CourtManager* Manager() { return CourtManager::Exists() ? CourtManager::i() : nullptr; }

float SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }

Vector3 Pos(const Component* c) { return c->transform()->position(); }

/// A tied arcade game plays on from the buzzer to the next basket: the clock stopped at 0 with the
/// court's game on and no end under way. Those are the game's last seconds, not a game without clock.
bool PlaysOnFromTheBuzzer(const CourtManager& court) {
    // The clock reads 0 or less here, so GetCurrentSideAndPressure treats this phase as late.
    const GameManager* gm = GameManager::Current();
    return !court.GameClockActive() && court.GameClock() <= 0.0f && gm && !gm->endingGame;
}

/// A forced shot goes in 60 % of the time.
bool SixInTen() { return Random::Range(0, 100) >= 40; }

}  // namespace

void NormalBotAI::Describe(Fields<NormalBotAI>& f) {
    f.Add("defenseDistanceX", &NormalBotAI::defenseDistanceX)
        .Add("defenseDistanceZ", &NormalBotAI::defenseDistanceZ)
        .Add("defenseMaxOffsetZ", &NormalBotAI::defenseMaxOffsetZ)
        .Add("blockingMaxDistance", &NormalBotAI::blockingMaxDistance)
        .Add("stealingMaxDistance", &NormalBotAI::stealingMaxDistance);
}

void NormalBotAI::OnEnable() {
    // The callback captures this, so the subscription must not outlive the enabled state;
    // OnDisable drops it.
    changeTeam_ = Subscription(CourtManager::changeActiveTeamEvent, [this](int team) { ChangeTeamEvent(team); });
}

void NormalBotAI::OnDisable() { changeTeam_.Reset(); }

// A null bot clears all three references, and UpdateAI then returns at once.
void NormalBotAI::Setup(Bot* b) {
    bot = b;
    player = b ? b->GetPlayer() : nullptr;
    playerAgent = b ? b->GetPlayerAgent() : nullptr;
    blockingTime = Random::Range(0.6f, 0.75f);
}

float NormalBotAI::MultiplierForPressure(Pressure p) const {
    // Without pressure the factor varies from 0.55 to 0.65 on each call; otherwise it is exactly
    // 1.
    if (p == Pressure::None) return 0.6f + Random::Range(-0.05f, 0.05f);
    return 1.0f;
}

Vector3 NormalBotAI::BallTargetPos(const Ball* b) const {
    if (!b) return Vector3::zero();
    const Rigidbody* rb = b->rigidbody();
    const Vector3 v = rb ? rb->velocity() : Vector3::zero();
    // Looks 0.1 s ahead on the floor plane only: velocity (5, 3, -2) shifts the point by (0.5, 0,
    // -0.2) and leaves the height alone.
    return Pos(b) + Vector3{v.x, 0.0f, v.z} * 0.1f;
}

void NormalBotAI::SetIdle(int variant) {
    if (Player* p = player.get())
        if (PlayerAnimator* pa = p->playerAnimator.get()) pa->SetIdle(variant);
}

// ------------------------------------------------------------------ the per-frame step

void NormalBotAI::UpdateAI(Bot* b) {
    Player* p = player.get();
    PlayerAgent* agent = playerAgent.get();
    if (!b || !p || !agent) return;
    // While this holds the timers stand still too, since BotAIStep is not reached.
    if (agent->Locked() || !b->IsThinking() || !p->CanMove()) return;
    BotAIStep();
    if (agent->HasTarget() && !p->IsBlocking()) {
        agent->MoveToTarget();
    } else if (p->IsBlocking() && !b->hands) {
        if (const Player* t = targetPlayer.get()) {
            // During a block without hands the bot ignores its agent's target and heads for a
            // point 2 units in front of the watched player. The length check avoids a move without
            // direction.
            Vector3 d = Pos(t) + t->transform()->forward() * 2.0f - Pos(p);
            d.y = 0.0f;
            if (d.sqrMagnitude() > 0.0f) p->Move(d.normalized());
        }
    }
}

void NormalBotAI::BotAIStep() {
    const float dt = Time::deltaTime;
    // A pause stops the decisions and the prediction below, but UpdateAI still moves the bot
    // toward a target it already has.
    if (delayTime > 0.0f) {
        delayTime -= dt;
        return;
    }
    // At most one decision per step. With dt 0.02 the timer goes 0.03, 0.01, -0.01 and the next
    // decision falls on every third step; the Chance odds in the branches are rolled per decision,
    // not per second.
    if (timeUntilNextDecision < 0.0f) {
        MakeDecision();
        timeUntilNextDecision = 0.05f;
    }
    // Called for its effect on playerTarPos, which has to be blended on each step to follow the
    // opponent smoothly.
    if (const Player* t = targetPlayer.get()) PlayerTargetPos(t);
    timeUntilNextDecision -= dt;
}

void NormalBotAI::AnimatorIK() {
    Player* p = player.get();
    PlayerAgent* agent = playerAgent.get();
    const Bot* b = bot.get();
    const Player* t = targetPlayer.get();
    if (!p || !agent || !b || !t || agent->Locked() || !b->IsThinking() || !p->CanMove()) return;
    if (Animator* a = p->animator.get()) {
        a->SetLookAtWeight(0.5f);
        // The watched player's head is found only where the gaze turns a bone (an unwatched bot's turns none).
        if (a->LookAtTurnsABone()) a->SetLookAtPosition(t->HeadPosition());
    }
}

// Aims where the player would be after one second at the present speed, and closes a share of the
// gap on each call: 4 % at dt 0.02, all of it from 0.5 s up. Each further call in the same frame
// moves the stored point again.
Vector3 NormalBotAI::PlayerTargetPos(const Player* p) {
    const Vector3 predicted = Pos(p) + p->MovementDir() * p->CurrentSpeed();
    playerTarPos = Vector3::Lerp(playerTarPos, predicted, Mathf::Clamp01(2.0f * Time::deltaTime));
    return playerTarPos;
}

// ------------------------------------------------------------------ deciding

Ball* NormalBotAI::CurrentBall() const {
    // A ball in the bot's own hands takes precedence over the pool's main ball.
    const Player* p = player.get();
    Ball* held = p ? p->HoldingBall() : nullptr;
    if (held) return held;
    BallManager* pool = BallManager::Exists() ? BallManager::i() : nullptr;
    return pool ? pool->MainBall() : nullptr;
}

void NormalBotAI::MakeDecision() {
    Player* p = player.get();
    if (!p || p->PlayingOneShot()) return;
    Ball* ball = CurrentBall();
    if (!ball) return;
    // The branches below use the player and ball without checking them again, relying on the
    // returns above.
    GetCurrentSideAndPressure(sidesState, pressureLevel);
    switch (sidesState) {
        case SidesState::NoPossession: NoPossessionAI(ball); break;
        case SidesState::Offense: OffenseAI(ball); break;
        case SidesState::Defense: DefenseAI(ball); break;
    }
}

void NormalBotAI::GetCurrentSideAndPressure(SidesState& side, Pressure& pressure) const {
    const Ball* ball = CurrentBall();
    if (!ball) {
        side = SidesState::NoPossession;
        return;
    }
    CourtManager* court = Manager();
    const Bot* b = bot.get();
    // Pressure is settled before possession, because NoPossessionAI needs it for a free ball too.
    if (!court || !court->GameOn()) {
        pressure = Pressure::None;
    } else {
        // A game clock that isn't running counts as 10 s, so it can't make the moment late; after
        // the buzzer the real value, 0 or less, does. In an arcade game 30 s on the game clock
        // with 1.5 s on the shot clock is High.
        const float g = court->GameClockActive() || PlaysOnFromTheBuzzer(*court) ? court->GameClock() : 10.0f;
        const float s = court->ShotClock();
        const bool late = GameState::i()->GameType == GameType::Arcade && (g < 2.0f || s < 2.0f);
        pressure = late || (b && b->OpponentNearby()) ? Pressure::High : Pressure::Medium;
    }
    const Ball::State st = ball->GetState();
    if (st == Ball::State::Free || st == Ball::State::Shooting) {
        side = SidesState::NoPossession;
        return;
    }
    const Player* owner = ball->Owner();
    const Player* self = player.get();
    // A ball that is neither free nor in a shot but has no owner counts as Defense.
    side = owner && (owner == self || owner->TeamNum() == self->TeamNum()) ? SidesState::Offense : SidesState::Defense;
}

void NormalBotAI::NoPossessionAI(Ball* ball) {
    const Player* p = player.get();
    // With no game on, a bot that has just shot leaves the ball alone for 6 seconds instead of
    // chasing it.
    if (pressureLevel == Pressure::None && p->hasShot && p->timeSinceLastShot < 6.0f) return;
    GetBall(ball);
}

void NormalBotAI::GetBall(Ball* ball) {
    const Player* p = player.get();
    PlayerAgent* agent = playerAgent.get();
    if (const Player* mate = p->Teammate()) {
        const Vector3 at = Pos(ball);
        // Only the nearer of the two teammates goes for the ball; at equal distance neither gives
        // way.
        if (SqrDistance(at, Pos(mate)) < SqrDistance(at, Pos(p))) return;
    }
    // A target younger than 0.2 s is kept, so that the run isn't restarted at every decision.
    if (agent->HasTarget() && agent->TimeOnTarget() < 0.2f) return;
    agent->SetTargetBall(ball, nullptr);
}

// ------------------------------------------------------------------ attack

void NormalBotAI::OffenseAI(Ball* ball) {
    Player* p = player.get();
    SetIdle(0);
    if (!p->HoldsBall()) {
        GetOpen(ball);
        return;
    }
    ShotChoice();
    LastSecondsShot();
    const Player* mate = p->Teammate();
    if (mate && mate->IsDunking() && !p->IsTaunting() && Chance(8)) bot->Taunt();
    PressurePass();
    if (!playerAgent->HasTarget() || (pressureLevel == Pressure::High && Chance(12))) MoveWithBall(ball);
}

void NormalBotAI::ShotChoice() {
    Bot* b = bot.get();
    if (!b->OnShootingCourtSide()) return;
    // An open bot at a good spot shoots one time in 12; elsewhere, beyond 20 units from the middle
    // along x, one time in 30.
    if (b->AtGoodShootingLocation() && b->IsOpenWithBall()) {
        if (Chance(12)) ForceShot(SixInTen());
    } else if (b->IsOpenWithBall() && std::fabs(Pos(player.get()).x) > 20.0f) {
        if (Chance(30)) ForceShot(SixInTen());
    }
}

void NormalBotAI::LastSecondsShot() {
    CourtManager* court = Manager();
    const Player* p = player.get();
    // Applies only while the game clock runs with under 3 s left and the bot's side is behind. No
    // Chance is rolled, so the shot is ordered at each decision that gets here.
    if (!court || !court->GameClockActive() || court->GameClock() >= 3.0f) return;
    // The sign of CourtSide tells which of the two scores belongs to the bot's team.
    const bool right = p->CourtSide() > 0.0f;
    const int ours = right ? court->OurScore() : court->OpponentScore();
    const int theirs = right ? court->OpponentScore() : court->OurScore();
    if (ours >= theirs) return;
    // A fraction 0.00..0.99 against half the shot's difficulty.
    const float roll = static_cast<float>(Random::Range(0, 100)) / 100.0f;
    ForceShot(roll <= 0.5f * CourtManager::ShotDifficulty(Pos(p), p->TargetBasket()));
}

void NormalBotAI::PressurePass() {
    Player* p = player.get();
    const Player* mate = p->Teammate();
    const Player* watched = targetPlayer.get();
    // Without a watched opponent nobody can be said to cover the pass.
    if (pressureLevel != Pressure::High || !mate || !watched) return;
    const float d2 = SqrDistance(Pos(p), Pos(mate));
    const std::vector<Player*>& inPath = bot->PlayersInPath(Pos(mate) - Pos(p), true);
    const bool covered = std::find(inPath.begin(), inPath.end(), watched) != inPath.end();
    // One in 15 on Easy, one in 5 otherwise. The mate must also be more than 4 units away (16 is
    // the square), and a covered pass needs a further one in 20, so one in 100 overall above Easy.
    const int r = Random::Range(0, NormalBotDifficulty() == GameDifficulty::Easy ? 15 : 5);
    if (d2 <= 16.0f || r != 0) return;
    if (!covered || Chance(20)) bot->Pass();
}

void NormalBotAI::MoveWithBall(Ball*) {
    Player* p = player.get();
    Bot* b = bot.get();
    const Player* mate = p->Teammate();
    // Breaks up a standstill: when neither teammate is moving, one time in 30 the ball is passed.
    if (!p->IsMoving() && Chance(30) && mate && !mate->IsMoving()) b->Pass();
    int n = 15;
    switch (NormalBotDifficulty()) {
        case GameDifficulty::Easy: n = 30; break;
        case GameDifficulty::Medium: n = 15; break;
        case GameDifficulty::Hard: n = 10; break;
    }
    if (p->CanDunk(true) && Chance(n)) b->ForceDunk();
    Vector3 spot = b->SensibleShotLocation(Random::Range(2, 4));
    // From the backcourt the bot first brings the ball forward instead of running straight to a
    // shooting spot.
    if (Court::GetPlacement(p) == ShotPlacement::Backcourt) spot = RandomBackcourtToFrontPosition();
    playerAgent->SetTargetPos(spot, [this](Player* arrived) { arrivedAtTarget(arrived); });
}

Vector3 NormalBotAI::RandomBackcourtToFrontPosition() const {
    const Player* p = player.get();
    const cs::Court* court = Court::current();
    const float depth = court ? court->depth : 50.0f;
    const float sign = Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
    // With depth 50 the spot lies 16 units to one side or the other of the centre line, chosen
    // evenly.
    return {p ? p->CourtSide() : 1.0f, 0.0f, sign * 0.32f * depth};
}

void NormalBotAI::GetOpen(Ball*) {
    PlayerAgent* agent = playerAgent.get();
    if (agent->HasTarget()) return;
    // Seven times in ten (3 to 9) the bot runs to a new spot; otherwise it waits 0.2 to 0.8 s
    // before deciding again.
    if (Random::Range(0, 10) > 2) {
        const Player* mate = player->Teammate();
        Vector3 spot;
        // Looks for a spot at least 13 units from the mate (169 is the square). The limit ends the
        // search when none turns up, and the last draw is then used although it is too close.
        for (int draw = 1; draw <= 500; ++draw) {
            spot = bot->SensibleShotLocation(Random::Range(1, 3));
            if (!mate || SqrDistance(spot, Pos(mate)) >= 169.0f) break;
        }
        agent->SetTargetPos(spot, [this](Player* arrived) { arrivedAtTarget(arrived); });
        return;
    }
    delayTime = Random::Range(0.2f, 0.8f);
}

void NormalBotAI::ForceShot(bool willScore) { bot->ForceShot(willScore); }

// ------------------------------------------------------------------ defence

void NormalBotAI::DefenseAI(Ball*) {
    const Player* t = targetPlayer.get();
    // TryBlock, TrySteal and KeepsGuardSpot use targetPlayer unchecked and depend on this return.
    if (!t || t->IsDunking()) return;
    TryBlock();
    TrySteal();
    if (KeepsGuardSpot()) return;
    Player* p = player.get();
    playerAgent->SetTargetPos(GuardTarget(t), [this](Player* arrived) { arrivedAtTarget(arrived); });
    playerAgent->SetSpeed(p->BaseSpeed() * 1.2f);
}

bool NormalBotAI::TryBlock() {
    Player* t = targetPlayer.get();
    const Player* p = player.get();
    if (!t->IsShooting() || p->IsBlocking() || p->AnimationTime(0) <= blockingTime) return false;
    const Vector3 at = Pos(p), them = Pos(t);
    // Within 6 units; distances are compared squared to spare the root.
    if (SqrDistance(at, them) >= 36.0f) return false;
    // Only shooters attacking toward increasing x: the bot stands between them and their basket.
    const Basket* basket = t->TargetBasket();
    if (!basket || !(at.x > them.x && at.x < Pos(basket).x)) return false;
    // The coin is tossed again at each decision while the conditions hold, so a block grows
    // likelier the longer they last.
    if (!Chance(2)) return false;
    bot->Block(t);
    // Drawn anew so that the next block doesn't come at the same moment.
    blockingTime = Random::Range(0.6f, 0.75f);
    return true;
}

void NormalBotAI::TrySteal() {
    Player* t = targetPlayer.get();
    const Player* p = player.get();
    if (!t->HoldsBall() || SqrDistance(Pos(p), Pos(t)) >= stealingMaxDistance * stealingMaxDistance) return;
    // Outside the backcourt both rolls apply, about 10.6 % per decision together; in the backcourt
    // only the one in 40 does.
    if (Court::GetPlacement(p) != ShotPlacement::Backcourt && Chance(12)) bot->Steal(t);
    if (Chance(40)) bot->Steal(t);
}

// Compares the opponent with the spot the bot is heading for, or with its own place when it has no
// target. GuardTarget puts that spot up to defenseDistanceX away, so the 5 % slack keeps small
// shifts from causing a new run: a distance of 4 allows 4.2.
bool NormalBotAI::KeepsGuardSpot() {
    const Player* t = targetPlayer.get();
    const Player* p = player.get();
    PlayerAgent* agent = playerAgent.get();
    const Vector3 guard = agent->HasTarget() ? agent->TargetPos() : Pos(p);
    const float tx = t->IsMoving() ? PlayerTargetPos(t).x : Pos(t).x;
    const float tz = Pos(t).z;
    return std::fabs(tz - guard.z) < defenseDistanceZ && std::fabs(tx - guard.x) < 1.05f * defenseDistanceX;
}

Vector3 NormalBotAI::GuardTarget(const Player* p) {
    float d = defenseDistanceX;
    // On Easy, one time in three the bot guards at only 40 to 80 % of the usual distance.
    if (NormalBotDifficulty() == GameDifficulty::Easy && Chance(3)) d *= Random::Range(0.4f, 0.8f);
    const Player* t = targetPlayer.get();
    // A moving opponent is guarded at the predicted point, while the direction to the basket is
    // taken from the actual position. Without a basket the spot is the base point itself.
    const Vector3 base = t && t->IsMoving() ? PlayerTargetPos(p) : Pos(p);
    Vector3 toBasket = Vector3::zero();
    if (Basket* basket = p->TargetBasket()) {
        toBasket = Pos(basket) - Pos(p);
        toBasket.y = 0.0f;
        toBasket = toBasket.normalized();
    }
    return Court::ConstrainToCourt(base + toBasket * d, 5.0f);
}

// ------------------------------------------------------------------ arrival and possession

void NormalBotAI::arrivedAtTarget(Player* p) {
    if (!p) return;
    switch (sidesState) {
        case SidesState::Offense:
            if (p->HoldsBall()) {
                p->FaceTargetBasket();
            } else if (Player* mate = p->Teammate(); mate && mate->HoldsBall()) {
                p->FacePosition(Pos(mate));
                // Six times in ten the wait is drawn between 0.4 and 0.8 s, otherwise it is 0.4 s;
                // BotAIStep makes no decision until it has passed.
                delayTime = Random::Range(0, 10) < 6 ? Random::Range(0.4f, 0.8f) : 0.4f;
            }
            break;
        case SidesState::Defense:
            if (Player* t = targetPlayer.get()) {
                p->FacePosition(Pos(t));
                if (t->HoldsBall()) SetIdle(2);
            }
            break;
        case SidesState::NoPossession: break;
    }
}

void NormalBotAI::ChangeTeamEvent(int) {
    const Player* p = player.get();
    CourtManager* court = Manager();
    if (!p || !court) return;
    const int other = p->TeamNum() == 0 ? 1 : 0;
    // Even player numbers watch the other team's first player and odd ones the second, so
    // teammates with an even and an odd number split the opponents.
    targetPlayer = p->PlayerNum() % 2 == 0 ? court->FirstPlayerForTeam(other) : court->SecondPlayerForTeam(other);
    SetIdle(0);
}

}  // namespace cs
