// Player: jump shots, dunks, the dunk bar and statistics; ball contact, passes, steals, blocks,
// stuns and taunts; the dunk flight and the landings that end them; the online action messages.
#include <cmath>

#include "modes/DunkManager.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/TutorialManager.h"
#include "online/AchievementManager.h"
#include "online/MultiplayerManager.h"
#include "online/NetworkTime.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "players/AnimationManager.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerManager.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "simulation/Hotspot.h"
#include "simulation/OptionalSingleton.h"
#include "simulation/ShootoutBall.h"
#include "ui/GoalTendingUI.h"

namespace cs {

namespace {

void PlayActionClipAt(const std::shared_ptr<AudioClip>& clip, const Vector3& at, float pitchMin, float pitchMax) {
    if (!clip) return;
    if (AudioManager* am = AudioManager::Exists() ? AudioManager::i() : nullptr)
        am->PlayClipAtPosition(clip, at, 1.0f, Random::Range(pitchMin, pitchMax));
}

// A missing manager comes back as null here, so callers test the pointer once and skip the sound
// or collision step instead of failing.
PlayerManager* PM() { return PlayerManager::Exists() ? PlayerManager::i() : nullptr; }
CourtManager* CurrentCourtManager() { return CourtManager::Exists() ? CourtManager::i() : nullptr; }

bool Online() { return MultiplayerGameManager::IsMultiplayerGame(); }

// Dropping the height before normalizing keeps facing and dunk aim level. From (0, 0, 0) to (3, 5,
// 4) the result is (0.6, 0, 0.8), although the target is 5 higher.
Vector3 FlatDirection(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    d.y = 0.0f;
    return d.normalized();
}

// A null ball, a ball without a ShootoutBall and one whose ShootoutBall is disabled all give
// false.
bool ShootoutEnabled(const Ball* b) {
    const ShootoutBall* s = b ? b->GetShootoutBall() : nullptr;
    return s && s->enabled();
}

}  // namespace

Ball* Player::HoldingBall() const { return holdingBall.get(); }
bool Player::HoldsBall() const { return holdingBall.get() != nullptr; }

void Player::PlaySound(const std::shared_ptr<AudioClip>& clip, float pitchMin, float pitchMax) const {
    PlayActionClipAt(clip, transform()->position(), pitchMin, pitchMax);
}

// ------------------------------------------------------------------ jump shots

bool Player::CanShoot() const {
    // Nothing may be shot from beyond 48 units either side of the centre on x. CanDunk() calls
    // this method too, so the limit also holds for the take-off of a dunk.
    const float x = transform()->position().x;
    if (x < -48.0f || x > 48.0f) return false;
    const State s = GetState();
    if (s == State::Shooting || s == State::Dunking || s == State::Passing || s == State::Blocking) return false;
    if (AgentLocked()) return false;
    if (const Player* mate = teammate.get(); mate && mate->GetState() == State::Passing) return false;
    const Ball* b = holdingBall.get();
    // Holding a reference is not enough: the ball must also name this player as its owner and not
    // already be in a pass or a shot, since the two sides of the link can differ while a ball is
    // leaving the hands.
    return b && b->Owner() == this && b->GetState() != Ball::State::Passing && !b->IsShooting();
}

// Shoot() starts the jump, then jumpShooting opens the window in which ShootRelease() is accepted.
// The routine started last closes that window if no release comes.
void Player::ShootJump(Vector3 drift) {
    Shoot(drift);
    jumpShooting = true;
    if (Ball* b = holdingBall.get()) b->GetShotWorth();
    StartRoutine("EnsureShootHelper", EnsureShootHelper());
}

void Player::Shoot(Vector3 vel) {
    shootStartEvent.Raise(this, holdingBall.get());
    SetState(State::Shooting);
    if (PlayerManager* pm = PM()) PlaySound(PlayerManager::RandomClip(pm->jumpClips), 0.9f, 1.0f);
    // A zero drift means the jump carries on the current run. A movement direction of (0.6, 0,
    // -0.2) scales to 12 and -4, and the clamp cuts the 12 to 10. A standing player jumps straight
    // up, and a drift that is not zero is used unclamped.
    if (vel.sqrMagnitude() == 0.0f) {
        const Vector3 dir = IsMoving() ? previousMovementDir : Vector3::zero();
        jumpVel = {Mathf::Clamp(dir.x * 20.0f, -10.0f, 10.0f), 0.0f, Mathf::Clamp(dir.z * 20.0f, -10.0f, 10.0f)};
    } else {
        jumpVel = vel;
    }
    if (Basket* b = targetBasket.get())
        RotateToFace(FlatDirection(transform()->position(), b->RimCenterPosition()));
    // The start point, the elapsed time and the length describe the jump together, so all three
    // are reset for each one. Without an AnimationManager the jump lasts one second.
    shootStartPos = transform()->position();
    shootTime = 0.0f;
    AnimationManager* am = AnimationManager::i();
    shootTimeOfImpact = am ? am->shootAnimationLength : 1.0f;
    timeSinceLastShot = 0.0f;
    hasShot = true;
    if (CourtManager* c = CurrentCourtManager()) c->ResetShotClock();
    // The packet goes out last, after the turn and jumpVel are settled, so it carries the drift
    // really used and not the zero that may have been passed in.
    if (Online() && ManageNetworkPlayer()) {
        ShootJumpPacket m;
        m.sendTime = NetworkTime::Time();
        m.playerNum = playerNum;
        m.position = transform()->position();
        m.jumpVelocity = jumpVel;
        MultiplayerManager::SendPacket(m);
    }
}

// Guards against a jump shot that is never released. When 1.1 seconds are over it does nothing if
// a release, a landing or a stun has cleared jumpShooting, or if the ball is gone; otherwise it
// forces the late release.
Routine Player::EnsureShootHelper() {
    co_await WaitForSeconds(1.1f);
    Ball* b = holdingBall.get();
    if (!jumpShooting || !b) co_return;
    LateRelease(b);
}

// Shared by the timeout and by ShotLanding(). Clearing jumpShooting first makes sure that
// whichever comes second, or a belated ShootRelease(), finds the window closed and cannot shoot
// again.
void Player::LateRelease(Ball* b) {
    jumpShooting = false;
    if (Controller* c = controller.get()) c->SetLastShotSaying("Late Release");
    if (PlayerAnimator* pa = playerAnimator.get()) pa->DropBall();
    b->Shoot(false, 0.8f);
}

// A release counts once per jump: ReleaseHelper() clears jumpShooting, so a second call returns
// here before it raises the event or plays a sound.
void Player::ShootRelease(bool score, float offset) {
    if (!jumpShooting) return;
    shootReleaseEvent.Raise(this, holdingBall.get());
    if (PlayerManager* pm = PM()) PlaySound(PlayerManager::RandomClip(pm->shootClips), 0.9f, 1.0f);
    StartRoutine("ReleaseHelper", ReleaseHelper(score, offset));
}

Routine Player::ReleaseHelper(bool score, float offset) {
    jumpShooting = false;
    if (Online() && ManageNetworkPlayer()) {
        // The message is a member used again for each release, so the hotspot list must be emptied
        // first or numbers from an earlier shot would be sent along.
        ShootReleasePacket& m = shootReleaseMessage_;
        m.hotspotNums.clear();
        m.sendTime = NetworkTime::Time();
        m.playerNum = playerNum;
        m.willScore = score ? 1 : 0;
        m.releaseOffset = offset;
        if (const Ball* b = holdingBall.get())
            if (const ShootoutBall* s = b->GetShootoutBall())
                for (const auto& h : s->hotspots)
                    if (h) m.hotspotNums.push_back(h->hotspotNum);
        MultiplayerManager::SendPacket(m);
    }
    // The checks come after the packet, so the release is announced even when this player has
    // already left the shooting state; only the local throw is given up.
    if (GetState() != State::Shooting || !holdingBall) co_return;
    if (PlayerAnimator* pa = playerAnimator.get()) pa->DropBall();
    // For the next 0.1 seconds the shot is decided but the ball is still in the hands. The result
    // is kept in members so that ShotLanding() can throw with the same values if the feet touch
    // down first.
    releasePending = true;
    releaseScore = score;
    releaseOffset = offset;
    co_await WaitForSeconds(0.1f);
    releasePending = false;
    // The ball is looked up again because it may have left the hands during the wait.
    if (Ball* b = holdingBall.get()) b->Shoot(score, offset);
}

// Dunking is ruled out before the ball is asked, so a dunk does not count as a jump shot even if
// the ball itself reports that it is being shot.
bool Player::IsShooting() const {
    if (GetState() == State::Dunking) return false;
    if (jumpShooting || GetState() == State::Shooting) return true;
    const Ball* b = holdingBall.get();
    return b && b->IsShooting();
}

// ------------------------------------------------------------------ dunks

bool Player::CanDunk(bool ignorePowerBar) const {
    const Basket* b = targetBasket.get();
    if (!b) return false;
    Vector3 ground = transform()->position();
    ground.y = 0.0f;
    Basket* basket = targetBasket.get();
    // The limit is a squared distance: 1024 is 32 units from the rim edge. The player's own height
    // was zeroed above, so being in the air does not change the range.
    if ((ground - basket->RimEdgePosition()).sqrMagnitude() > 1024.0f) return false;
    if (!CanShoot() || PlayingOneShot()) return false;
    // The bar has to be completely full. IncreaseDunkPower() sets it to exactly 1 once it is
    // nearly there, so this comparison does not fail on a rounding remainder.
    if (!ignorePowerBar && dunkPower < 1.0f) return false;
    GameState* gs = GameState::i();
    if (gs && gs->GameActive && gs->GameType == GameType::Tutorial) {
        TutorialManager* tm = TutorialManager::Exists() ? TutorialManager::i() : nullptr;
        if (tm && !tm->CanDunk()) return false;
    }
    if (!didMove) return false;
    // A human dunks running at the basket he attacks. Every human stands on court side +1 (the
    // joining device's too, who attacks the left basket), so the side is the basket's.
    if (!computerControlled) {
        // With a basket on the positive side, a last movement of x = -0.3 refuses the dunk and x =
        // 0.3 allows it. Movement purely along z passes for both sides.
        const float side = b->CourtSide();
        if (side > 0.0f && previousMovementDir.x < 0.0f) return false;
        if (side < 0.0f && previousMovementDir.x > 0.0f) return false;
    }
    return true;
}

// Makes no check of its own, so callers ask CanDunk() first where the rules matter. It empties the
// bar, sets up the path that DunkFlight() follows and leaves the outcome to be set before the
// flight ends.
void Player::Dunk(int dunkNum) {
    StartDunkSlowdown();
    dunkPower = 0.0f;
    if (CharacterManager* cm = CharacterManager::i()) PlaySound(cm->dunkJumpClip, 0.9f, 1.0f);
    Basket* basket = targetBasket.get();
    if (basket) RotateToFace(FlatDirection(transform()->position(), basket->RimCenterPosition()));
    AnimationManager* am = AnimationManager::i();
    // Passing -1 asks for a random dunk. The chosen number is stored in currentDunkNumber and sent
    // in the packet, so the receiver gets the dunk that was picked here.
    if (dunkNum == -1) dunkNum = am ? am->GetRandomDunkNum(ManageNetworkPlayer()) : 1000;
    currentDunkNumber = dunkNum;
    SetState(State::Dunking);
    if (Animator* a = animator.get()) a->SetInteger("Dunk", dunkNum);
    dunkStartPos = transform()->position();
    dunkTime = 0.0f;
    dunkTimeOfImpact = am ? am->GetDunkLength(dunkNum) : 1.422f;
    AimDunk();
    if (Ball* b = holdingBall.get()) {
        b->Dunk();
        // A dunk starts out as a miss. Unless SetWillScore() or TestDunk() sets it to true during
        // the flight, DunkFlight() ends it with DunkMiss().
        b->SetShotWillScore(false);
    }
    if (Online() && ManageNetworkPlayer()) {
        DunkPacket m;
        m.sendTime = NetworkTime::Time();
        m.playerNum = playerNum;
        m.position = transform()->position();
        m.dunkNum = currentDunkNumber;
        MultiplayerManager::SendPacket(m);
    }
}

// Finds where the body should be at the rim: back from the target by the collider radius, then
// forward by the basket's offset. Running along +x at a target of x = 40 with radius 1 and offset
// 2 gives x = 41. Without a basket or target the dunk stays where it began.
void Player::AimDunk() {
    Basket* basket = targetBasket.get();
    if (!basket || !basket->dunkTargetTransform) {
        dunkTargetPos = transform()->position();
        return;
    }
    const Vector3 t = basket->dunkTargetTransform->position();
    const Vector3 d = FlatDirection(transform()->position(), t);
    const CharacterController* cc = characterController.get();
    const float radius = cc ? cc->radius() : 0.0f;
    dunkTargetPos = Vector3{t.x, transform()->position().y, t.z} - d * radius + d * basket->dunkOffset;
}

bool Player::CanAlleyOop() const { return teammate && GetState() != State::Dunking; }

// Flies the same path as Dunk(), through the same fields, but needs no ball and spends no dunk
// power. GrabBall() and Grab() leave the AlleyOoping state alone, so a ball caught on the way does
// not break off the flight.
void Player::AlleyOop(bool) {
    if (!CanAlleyOop()) return;
    if (Basket* basket = targetBasket.get())
        RotateToFace(FlatDirection(transform()->position(), basket->RimCenterPosition()));
    AnimationManager* am = AnimationManager::i();
    const int num = am ? am->GetRandomDunkNum(ManageNetworkPlayer()) : 1000;
    SetState(State::AlleyOoping);
    if (Animator* a = animator.get()) a->SetInteger("Dunk", num);
    dunkStartPos = transform()->position();
    dunkTime = 0.0f;
    dunkTimeOfImpact = am ? am->GetDunkLength(num) : 1.422f;
    AimDunk();
}

// Makes sure there is a ball to dunk, creating one if the hands are empty. The coin toss must
// follow Dunk(), which sets the result to false.
void Player::TestDunk() {
    if (!holdingBall)
        if (BallManager* bm = BallManager::Exists() ? BallManager::i() : nullptr)
            if (Ball* b = bm->CreateBall({0.0f, 5.0f, 0.0f}, 1000)) b->Follow(this);
    Dunk(-1);
    if (Ball* b = holdingBall.get()) b->SetShotWillScore(Random::value() < 0.5f);
}

void Player::SetWillScore(bool ws) {
    if (Ball* b = holdingBall.get()) b->SetShotWillScore(ws);
}

// Uses the same jump fields as Shoot() and Block(), so only one of these jumps can be under way at
// a time. Speed is halved for the jump.
void Player::JumpBall(Vector3 jumpV) {
    if (PlayerManager* pm = PM()) PlaySound(PlayerManager::RandomClip(pm->jumpClips), 0.9f, 1.0f);
    jumpVel = jumpV;
    shootStartPos = transform()->position();
    shootTime = 0.0f;
    AnimationManager* am = AnimationManager::i();
    shootTimeOfImpact = am ? am->jumpBallAnimationLength : 1.0f;
    SetState(State::JumpBalling);
    currentSpeed = baseSpeed * 0.5f;
}

void Player::IncreaseDunkPower(float amount) {
    // Leaving early on a full bar keeps the full event from being raised again by later baskets.
    if (dunkPower > 0.99f) return;
    dunkPower = Mathf::Clamp01(dunkPower + amount);
    // Close to full counts as full: 0.66 plus 0.3 gives 0.96, which becomes 1 and raises the
    // event. An amount that takes the bar past 1 is clamped first and ends the same way.
    if (dunkPower > 0.95f) {
        dunkPower = 1.0f;
        dunkPowerFullEvent.Raise(this);
    }
}

// In the tutorial each basket adds a flat 0.25, so four fill an empty bar. Elsewhere a basket
// worth more than 2, or more than 10 in the hotspots game, adds 0.3 and a lesser one 0.15, scaled
// by a curve over the player's dunk ability.
float Player::DunkPowerForScore(Player* p, int score) {
    if (GameState::TutorialGame()) return 0.25f;
    const bool big = GameState::HotspotsGame() ? score > 10 : score > 2;
    CharacterManager* cm = CharacterManager::i();
    const float curve = cm && p ? cm->dunkPowerIncreaseCurve.Evaluate(p->dunkAbility) : 1.0f;
    return (big ? 0.3f : 0.15f) * curve;
}

void Player::Score(Ball* ball, int points, ShotType shotType) {
    // Dunks keep their own counters and leave here, so they neither extend nor end a streak and
    // give no dunk power.
    if (shotType == ShotType::Dunk) {
        ++dunks;
        ++dunksAttempted;
        return;
    }
    if (points == 2) ++shotsAttempted;
    if (points == 3) ++shotsAttempted3Pt;
    const ShootoutBall* sb = ball ? ball->GetShootoutBall() : nullptr;
    const bool modeBall = sb && sb->enabled();
    // With an enabled ShootoutBall, a jump shot that hit no hotspot still counts as an attempt,
    // but not as made, and it ends the streak. Other shot types, and balls without that mode,
    // count as made.
    const bool counts = !modeBall || shotType != ShotType::Jump || sb->HotspotsHit() > 0;
    if (counts) {
        if (points == 2) ++shotsMade;
        if (points == 3) ++shotsMade3Pt;
        if (shotType == ShotType::Jump) IncreaseDunkPower(DunkPowerForScore(this, points));
        pointsInARow += points;
        ++shotsInARow;
    } else {
        pointsInARow = 0;
        shotsInARow = 0;
    }
    // The longest run of made shots, however many points its baskets were worth.
    if (!computerControlled) mostShotsInARow = std::max(mostShotsInARow, shotsInARow);
    ReportStreak();
}

// Any miss ends both streak counts. An attempt goes to the two or three point counter by its
// worth; other values leave those counters alone.
void Player::Miss(Ball*, int points, ShotType shotType) {
    if (points == 3) ++shotsAttempted3Pt;
    if (points == 2) ++shotsAttempted;
    if (shotType == ShotType::Dunk) ++dunksAttempted;
    pointsInARow = 0;
    shotsInARow = 0;
}

// The dunk slow motion is the game flow's dunk manager's; without one the dunker keeps its speed.
void Player::StartDunkSlowdown() {
    if (DunkManager* slowMotion = OptionalSingleton<DunkManager>()) slowMotion->Slowdown(this);
}

void Player::ReportStreak() {
    GameState* gs = GameState::i();
    // Only the main player's streak is reported, so computer players and others on court earn
    // nothing.
    if (!gs || gs->MainPlayer().get() != this) return;
    if (shotsInARow >= 100)
        AchievementManager::ReportAchievement("100_BASKET_STREAK", 100.0f);
    else if (shotsInARow >= 50)
        AchievementManager::ReportAchievement("50_BASKET_STREAK", 100.0f);
}

// ------------------------------------------------------------------ dunk flight and landings

void Player::DunkFlight() {
    const float dt = Time::deltaTime;
    if (dunkTime < dunkTimeOfImpact) {
        // Time advances at the animator's speed, so the path stays in step with the dunk animation
        // when that is slowed. At speed 0.5 a frame of 0.02 seconds adds 0.01.
        dunkTime += dt * (playerAnimator ? playerAnimator->Speed() : 1.0f);
        // A dunk length of zero does not reach this division, because the test above already fails
        // for it.
        const float u = Mathf::Clamp(dunkTime, 0.0f, dunkTimeOfImpact) / dunkTimeOfImpact;
        const Vector3 flat = Vector3::Lerp(dunkStartPos, dunkTargetPos, u);
        transform()->SetPosition({flat.x, dunkSpeedCurve.Evaluate(u) * dunkTargetPos.y, flat.z});
        if (CharacterController* cc = characterController.get()) {
            const Transform* hips = animator ? animator->GetBoneTransform(HumanBodyBones::Hips) : nullptr;
            const float scale = playerAnimator ? playerAnimator->transform()->localScale().y : 1.0f;
            // The collider follows the hips while the animation lifts the body away from the root.
            // The landing below puts the base centre back; without that the collider would stay
            // displaced.
            if (hips) cc->SetCenter({0.0f, hips->localPosition().y * scale, 0.0f});
        }
        return;
    }
    // The state is read before FinishedDunking() and the later SetState() calls, because the shot
    // type below depends on whether this was a dunk or an alley-oop.
    const State was = GetState();
    if (PlayerAnimator* pa = playerAnimator.get()) pa->FinishedDunking();
    if (CharacterController* cc = characterController.get()) cc->SetCenter(characterColliderCenterBase);
    transform()->SetPosition(dunkTargetPos);
    StartRoutine("DelayGrabbingBall", DelayGrabbingBall(3.0f));
    Basket* basket = targetBasket.get();
    if (basket) basket->DunkBend();
    Ball* b = holdingBall.get();
    // Online, just the device that manages this player scores the dunk or counts its miss. On the
    // other one the ball is only retired with Die(), so the result is not counted twice.
    const bool local = !Online() || ManageNetworkPlayer();
    if (b && b->ShotWillScore()) {
        GameState* gs = GameState::i();
        // A made dunk is worth 100 in a running hotspots game and 2 otherwise.
        const int points = gs && gs->GameActive && gs->GameType == GameType::Hotspots ? 100 : 2;
        if (local)
            b->Score(basket, points, was == State::Dunking ? ShotType::Dunk : ShotType::AlleyOop);
        else
            b->Die(1.5f);
        if (basket) basket->Break();
        SetState(State::Hanging);
        StartRoutine("HangHelper", HangHelper());
        return;
    }
    if (b) {
        if (local)
            b->DunkMiss(basket, courtSide);
        else
            b->Die(1.5f);
    }
    SetState(State::Landing);
}

Routine Player::HangHelper() {
    // The wait shrinks with the time scale: in slow motion at 0.5 it asks for 0.1 seconds instead
    // of 0.2.
    co_await WaitForSeconds(0.2f * Time::timeScale);
    SetState(State::Landing);
}

// Undoes what the block changed: the collider gets its base height and radius back and the speed
// halved by Block() is restored. The player is put just above the floor, at the same height as
// after a shot.
void Player::BlockLanding() {
    if (CharacterController* cc = characterController.get()) {
        cc->SetHeight(characterColliderHeightBase);
        cc->SetRadius(characterColliderRadiusBase);
    }
    currentSpeed = baseSpeed;
    const Vector3 p = transform()->position();
    transform()->SetPosition({p.x, 0.001f, p.z});
    if (PlayerManager* pm = PM()) PlaySound(PlayerManager::RandomClip(pm->landClips), 0.9f, 1.0f);
    SetState(State::BlockLanding);
}

void Player::ShotLanding() {
    // The jump ends with the ball still in the hands: an unreleased shot goes as the late-release
    // miss, a release waiting out its moment goes now. The hands never keep a ball they let go of.
    Ball* b = holdingBall.get();
    const bool inHands = b && b->Owner() == this && b->GetState() == Ball::State::Holding;
    if (inHands && jumpShooting) {
        LateRelease(b);
    } else if (inHands && releasePending) {
        // The waiting routine has to be stopped before the throw, or it would wake up and could
        // shoot a second time. Its flag is cleared by hand because a stopped routine does not
        // reach its own reset.
        StopRoutine("ReleaseHelper");
        releasePending = false;
        b->Shoot(releaseScore, releaseOffset);
    }
    SetState(State::Landing);
    // The local pointer is tested, not holdingBall, as the throw above may already have changed
    // the member. A ball still owned and in the Holding state is kept; otherwise the reference is
    // dropped so the player can pick up again.
    if (!b || b->Owner() != this || b->GetState() != Ball::State::Holding) holdingBall = nullptr;
    // For 1.2 seconds after landing the player passes through balls, so he does not at once
    // collide with the one he has just thrown.
    StartRoutine("DelayGrabbingBall", DelayGrabbingBall(1.2f));
    const Vector3 p = transform()->position();
    transform()->SetPosition({p.x, 0.001f, p.z});
    if (PlayerManager* pm = PM()) PlaySound(PlayerManager::RandomClip(pm->landClips), 0.9f, 1.0f);
}

void Player::FaceBallOwner() {
    BallManager* bm = BallManager::Exists() ? BallManager::i() : nullptr;
    Ball* main = bm ? bm->MainBall() : nullptr;
    if (Player* owner = main ? main->Owner() : nullptr) FacePosition(owner->transform()->position());
}

Vector3 Player::LandingLookTarget(Vector3 rimEdge) const {
    const Ball* b = holdingBall.get();
    return b ? b->transform()->position() : rimEdge;
}

// ------------------------------------------------------------------ ball contact

void Player::OnControllerColliderHit(const ControllerColliderHit& hit) {
    // The layer test is the cheap filter, since the controller also hits the floor and other
    // players. The ball component may sit on the object hit or on a parent of its collider, so
    // both are tried.
    if (!hit.gameObject || hit.gameObject->layer() != Ball::kBallLayer) return;
    Ball* b = hit.gameObject->GetComponent<Ball>();
    if (!b && hit.collider) b = hit.collider->GetComponentInParent<Ball>();
    if (b) CollideWithBall(b);
}

// Sorts a touch into an intercepted pass, contact with a shot or a plain pickup, in that order. A
// teammate's ball is ignored, and so is every touch while the player is stealing, stunned or
// passing, or when the ball has an enabled ShootoutBall.
void Player::CollideWithBall(Ball* ball) {
    if (!ball || holdingBall.get() == ball) return;
    Player* owner = ball->Owner();
    if (owner && owner->teamNum == teamNum) return;
    if (IsStealing() || IsStunned() || IsPassing() || ShootoutEnabled(ball)) return;
    // A pass can be intercepted only until it is received. Interception needs empty hands and no
    // block in progress, and it counts as a steal.
    const bool openPass = ball->IsPassing() && !ball->RecievedPass();
    if (openPass && owner != this && !holdingBall && !IsBlocking()) {
        ++steals;
        BallManager* bm = BallManager::Exists() ? BallManager::i() : nullptr;
        if (bm) PlaySound(bm->changeHandsClip, 0.8f, 1.1f);
        if (PlayerManager* pm = PM()) PlaySound(pm->loseBallClip, 0.8f, 1.1f);
        ball->Follow(this);
        return;
    }
    if (ball->IsShooting()) {
        ShotContact(ball, owner);
        return;
    }
    // This is reached by a loose ball, or by an open pass the branch above turned down.
    // CanPickUpBall() then decides, and it refuses full hands and one-shot actions.
    if ((!owner || openPass) && CanPickUpBall(ball)) {
        ball->Follow(this);
        Grab();
    }
}

// The vertical speed decides what a touch means. On the way up it is legal, and a blocking player
// earns a block and 0.2 dunk power. Otherwise it is goaltending and the shooter is given the
// basket. The ball is knocked away in both cases.
void Player::ShotContact(Ball* ball, Player* owner) {
    CourtManager* court = CurrentCourtManager();
    if (court) court->Block(this, ball);
    if (PlayerManager* pm = PM()) PlaySound(pm->blockClip, 0.8f, 1.1f);
    const Rigidbody* rb = ball->rigidbody();
    const bool rising = rb && rb->velocity().y > 0.0f;
    if (rising) {
        if (IsBlocking()) {
            ++blocks;
            IncreaseDunkPower(0.2f);
        }
    } else if (owner && GoaltendingCountsHere()) {
        if (GoalTendingUI* ui = GoalTendingUI::Exists() ? GoalTendingUI::i() : nullptr) ui->ShowGoalTending();
        // The score is given before ball->Block() below, while the ball still describes the shot
        // whose worth and type are read here.
        if (court) court->Score(owner, ball, ball->ShotWorth(), ball->GetShotType());
    }
    if (IsBlocking())
        if (PlayerAnimator* pa = playerAnimator.get()) pa->DunkSlap();
    ball->Block();
}

bool Player::GoaltendingCountsHere() const {
    // Online both devices see the touch; only the local main player's device scores it, so the
    // basket is not counted twice.
    if (!Online()) return true;
    GameState* gs = GameState::i();
    return gs && gs->MainPlayer().get() == this;
}

bool Player::CanPickUpBall(Ball* ball) const {
    if (holdingBall) return false;
    const State s = GetState();
    // One-shot actions keep the hands busy, except a taunt, which a ball may interrupt.
    if (PlayerAnimator::IsOneShot(s) && s != State::Taunting) return false;
    if (ball && (!ball->CanPickUp() || ball->IsShooting())) return false;
    // Online, a player managed by the other device does not pick up balls here; that decision is
    // left to his own device.
    if (Online() && !ManageNetworkPlayer()) return false;
    return true;
}

void Player::Grab() {
    if (GetState() != State::AlleyOoping) SetState(State::Grabbing);
    if (PlayerManager* pm = PM()) PlaySound(PlayerManager::RandomClip(pm->catchClips), 0.9f, 1.1f);
}

// Links the ball to the hands and switches the animator to its ball-carrying pose. Taking the ball
// already held does nothing, so the pose is not restarted. In an alley-oop the flight animation
// keeps running and only the "Has Ball" flag is set.
void Player::GrabBall(Ball* ball) {
    if (!ball || holdingBall.get() == ball) return;
    holdingBall = ball;
    if (GetState() != State::AlleyOoping) {
        if (PlayerAnimator* pa = playerAnimator.get()) pa->SetIdle(0);
        // The layer count is checked because layer 1 is not present on every animator.
        if (Animator* a = animator.get(); a && a->layerCount() > 1) a->SetLayerWeight(1, 1.0f);
    }
    if (Animator* a = animator.get()) a->SetBool("Has Ball", true);
}

// A request about a ball other than the held one is ignored, so a late call for an old ball cannot
// empty the hands of a new one. With empty hands the animator is still told.
void Player::DropBall(Ball* ball) {
    if (holdingBall && holdingBall.get() != ball) return;
    holdingBall = nullptr;
    if (PlayerAnimator* pa = playerAnimator.get()) pa->DropBall();
}

Routine Player::DelayGrabbingBall(float t) {
    PlayerManager* pm = PM();
    if (pm) pm->IgnoreBallCollisions(this, true);
    co_await WaitForSeconds(t);
    // The manager is looked up again after the wait, since it may have gone in the meantime.
    if (PlayerManager* again = PM()) again->IgnoreBallCollisions(this, false);
}

bool Player::IsDribbling() const {
    return holdingBall && !PlayingOneShot() && playerAnimator && playerAnimator->Idle() == 0;
}

bool Player::IsPassing() const {
    if (GetState() == State::Passing) return true;
    const Ball* b = holdingBall.get();
    return b && b->IsPassing();
}

// ------------------------------------------------------------------ passes

bool Player::CanPass() const {
    const Ball* b = holdingBall.get();
    const Player* mate = teammate.get();
    // A teammate who already holds a ball cannot be passed to, as he would have no free hands.
    return b && mate && !PlayingOneShot() && b->CanPass() && !mate->HoldsBall();
}

void Player::Pass() {
    if (!CanPass()) return;
    SetState(State::Passing);
    if (PlayerManager* pm = PM()) PlaySound(pm->passClip, 0.9f, 1.0f);
    StartRoutine("PassHelper", PassHelper());
}

// Keeps turning to the teammate, who may be running, for 0.12 seconds before the ball leaves. The
// turn comes before the time check, so he is faced once more in the very frame of the pass. At 60
// frames a second that is after eight waits.
Routine Player::PassHelper() {
    float elapsed = 0.0f;
    for (;;) {
        if (Player* mate = teammate.get()) FacePosition(mate->transform()->position());
        if (elapsed >= 0.12f) break;
        co_await NextFrame{};
        elapsed += Time::deltaTime;
    }
    if (Ball* b = holdingBall.get()) b->Pass();
    if (PlayerAnimator* pa = playerAnimator.get()) pa->DropBall();
}

// ------------------------------------------------------------------ steals, blocks, stuns, taunts

bool Player::CanSteal() const { return !PlayingOneShot() && !AgentLocked(); }

Player* Player::StealVictim() {
    CourtManager* court = CurrentCourtManager();
    return court ? court->PushPlayer(this) : nullptr;
}

// The swipe itself always plays once allowed, but only a victim with a ball can be robbed.
// networkOverride skips the CanSteal() check, so a steal from the network is not turned down by
// the local state.
void Player::Steal(bool networkOverride) {
    if (!networkOverride && !CanSteal()) return;
    SetState(State::Stealing);
    if (PlayerManager* pm = PM()) PlaySound(PlayerManager::RandomClip(pm->stealClips), 0.8f, 1.1f);
    Player* victim = StealVictim();
    if (!victim || !victim->HoldsBall()) return;
    FacePosition(victim->transform()->position());
    AnimationManager* am = AnimationManager::i();
    const float chance = am ? am->stealLikelyhoodCurve.Evaluate(stealAbility) : 0.0f;
    // A higher curve value wins more often: 0.3 beats a roll of 0.2 and loses to 0.5. Without an
    // AnimationManager the chance is 0 and the steal fails.
    if (!(chance > Random::value())) return;
    // The steal is credited before Stun(), because Stun() takes the ball away from the victim.
    if (victim->HoldsBall()) {
        IncreaseDunkPower(0.15f);
        ++steals;
    }
    victim->Stun(transform()->position());
}

bool Player::CanBlock() const {
    if (PlayingOneShot() || IsLanding() || AgentLocked()) return false;
    const Player* mate = teammate.get();
    return !(mate && mate->IsPassing());
}

void Player::Block(bool networkOverride) {
    if (!networkOverride && !CanBlock()) return;
    if (PlayerManager* pm = PM()) PlaySound(PlayerManager::RandomClip(pm->jumpClips), 0.9f, 1.0f);
    // A block goes straight up, so any drift left from an earlier jump has to be cleared.
    jumpVel = Vector3::zero();
    if (Basket* b = targetBasket.get()) {
        const Vector3 d = FlatDirection(transform()->position(), b->RimCenterPosition());
        transform()->SetRotation(Quaternion::Euler({0.0f, -std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0.0f}));
    }
    shootStartPos = transform()->position();
    shootTime = 0.0f;
    AnimationManager* am = AnimationManager::i();
    shootTimeOfImpact = am ? am->blockAnimationLength : 1.0f;
    SetState(State::Blocking);
    currentSpeed = baseSpeed * 0.5f;
}

void Player::Stun(Vector3 pos) {
    if (computerControlled)
        if (PlayerAgent* a = playerAgent.get()) a->ClearTarget();
    // The stun knocks the ball loose: a jump shot under way ends here, its release never comes.
    jumpShooting = false;
    releasePending = false;
    StopRoutine("ReleaseHelper");
    SetState(State::Stunned);
    FacePosition(pos);
    if (CharacterManager* cm = CharacterManager::i()) cm->stunCrumb.Play();
    // The ball is fetched before the court is told, so that Stolen() reaches the same ball even if
    // the court's handling changes what is held.
    Ball* b = holdingBall.get();
    if (CourtManager* court = CurrentCourtManager()) court->Stun(this, b);
    if (b) b->Stolen();
    if (Online() && ManageNetworkPlayer()) {
        StunPacket m;
        m.sendTime = NetworkTime::Time();
        m.playerNum = playerNum;
        m.position = transform()->position();
        // The facing point is sent along with the player's own position, so the receiver can turn
        // him toward the one who stunned him.
        m.facePosition = pos;
        MultiplayerManager::SendPacket(m);
    }
}

void Player::Taunt(int tauntNum, bool playAudio) {
    PlayerAnimator* pa = playerAnimator.get();
    // Busy while a taunt plays, while holding a ball, or in a one-shot action (the state decides).
    if (!pa || pa->Taunting() || HoldsBall() || PlayingOneShot()) return;
    if (tauntNum == -1) tauntNum = Random::Range(1, 4);
    if (playAudio)
        if (PlayerManager* pm = PM()) {
            // Taunts 3 and 2 have their own clips and any other number uses the yes clips. Half
            // the time the common taunt clips are played instead.
            const PlayerManager::Clips& own = tauntNum == 3   ? pm->pointTauntClips
                                              : tauntNum == 2 ? pm->fistTauntClips
                                                              : pm->yesTauntClips;
            PlaySound(PlayerManager::RandomClip(Random::value() < 0.5f ? pm->tauntClips : own), 0.8f, 1.1f);
        }
    pa->Taunt(tauntNum);
    if (Online() && ManageNetworkPlayer()) {
        TauntPacket m;
        m.sendTime = NetworkTime::Time();
        m.playerNum = playerNum;
        m.tauntNum = tauntNum;
        MultiplayerManager::SendPacket(m);
    }
}

// Squared distances are enough to compare, which saves a root per player. Empty entries and
// teammates are skipped, and on a tie the earlier player in the list stays.
Player* Player::ClosestOpponent() const {
    GameState* gs = GameState::i();
    if (!gs) return nullptr;
    Player* best = nullptr;
    float bestD = 0.0f;
    for (const Ref<Player>& r : gs->Players) {
        Player* p = r.get();
        if (!p || p->teamNum == teamNum) continue;
        const float d = (p->transform()->position() - transform()->position()).sqrMagnitude();
        if (!best || d < bestD) {
            best = p;
            bestD = d;
        }
    }
    return best;
}

// Grades the pressure from the nearest opponent, lower being tighter: at 3 units it is -2, at 10
// it is -1, at 40 it is 0. From 60 units on, or with no opponent, it is 1.
int Player::OpponentProximity() const {
    const Player* o = ClosestOpponent();
    if (!o) return 1;
    const float d = (o->transform()->position() - transform()->position()).magnitude();
    if (d < 3.75f) return -2;
    if (d < 18.75f) return -1;
    if (d < 60.0f) return 0;
    return 1;
}

// ------------------------------------------------------------------ online mirroring

void Player::MultiplayerStateUpdate(Vector3 pos, Quaternion rot, float movementSpeed) {
    if (!CanMove()) return;
    // The threshold is squared, so a shift under about 0.14 units counts as standing. The player
    // then only turns, and small jitter in the received position does not move him.
    if ((pos - transform()->position()).sqrMagnitude() > 0.02f) {
        MultiplayerMove(pos, rot, movementSpeed);
    } else {
        transform()->SetRotation(rot);
        if (Animator* a = animator.get()) a->SetFloat("Speed", baseSpeed != 0.0f ? movementSpeed / baseSpeed : 0.0f);
    }
    currentSpeed = movementSpeed;
}

void Player::MultiplayerMove(Vector3 pos, Quaternion rot, float movementSpeed) {
    if (Animator* a = animator.get()) a->SetFloat("Speed", baseSpeed != 0.0f ? movementSpeed / baseSpeed : 0.0f);
    transform()->SetPosition(pos);
    const Vector3 forward = rot * Vector3::forward();
    if (!FirstPersonView() && !IsBlocking() && forward.sqrMagnitude() > 0.0f) transform()->SetRotation(rot);
    // The direction comes from the received rotation, and didMove is set with it, because
    // CanDunk() and Shoot() read these fields just as they do for a player moved locally.
    previousMovementDir = forward;
    didMove = true;
}

// Sends the dunk's outcome apart from the DunkPacket, which leaves at take-off before the outcome
// is known.
void Player::SendDunkRelease(bool scores) {
    if (!Online() || !ManageNetworkPlayer()) return;
    DunkReleasePacket m;
    m.sendTime = NetworkTime::Time();
    m.playerNum = playerNum;
    m.willScore = scores ? 1 : 0;
    MultiplayerManager::SendPacket(m);
}

}  // namespace cs
