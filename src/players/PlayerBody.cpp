// Player: start-up, teams and court spots, the local human's running, online sends and dead
// reckoning, sounds, big heads and the hand and gaze placement.
#include <cmath>

#include "foundation/Mathfx.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "online/MultiplayerManager.h"
#include "online/NetworkTime.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "players/AnimationManager.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerManager.h"
#include "presentation/AudioManager.h"
#include "presentation/GameCamera.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

namespace {

// Silent when there is no clip or no AudioManager. The pitch is drawn anew per call, so repeated
// clips don't sound identical.
void PlayBodyClipAt(const std::shared_ptr<AudioClip>& clip, const Vector3& at, float volume, float pitchMin, float pitchMax) {
    if (!clip) return;
    if (AudioManager* am = AudioManager::Exists() ? AudioManager::i() : nullptr)
        am->PlayClipAtPosition(clip, at, volume, Random::Range(pitchMin, pitchMax));
}

}  // namespace

void Player::Start() {
    pointsInARow = 0;
    shotsInARow = 0;
    controller = Controller::Exists() ? Controller::i() : nullptr;
    // Keeps a basket already chosen by SetTeamNum; the right one, which is also team 0's, is only
    // the default.
    if (!targetBasket)
        if (CourtManager* cm = CourtManager::Exists() ? CourtManager::i() : nullptr) targetBasket = cm->RightBasket();
}

void Player::OnEnable() {
    bigHeadsSubscription_ = Subscription(PlayerManager::changeBigHeadsEvent, [this](bool en) { SetBigHeads(en, true); });
    PlayerManager* pm = PlayerManager::Exists() ? PlayerManager::i() : nullptr;
    // The event reports later changes only, so the present setting is applied here, at once and
    // without the scaling animation.
    SetBigHeads(pm && pm->bigHeads, false);
}

// The handler captures this, so the subscription must not outlive the enabled player.
void Player::OnDisable() { bigHeadsSubscription_.Reset(); }

Basket* Player::TargetBasket() const { return targetBasket.get(); }

// Team 0 shoots at the right basket and any other number at the left. Without a court manager the
// target is cleared.
void Player::SetTeamNum(int t) {
    teamNum = t;
    CourtManager* cm = CourtManager::Exists() ? CourtManager::i() : nullptr;
    targetBasket = cm ? (t == 0 ? cm->RightBasket() : cm->LeftBasket()) : nullptr;
}

bool Player::ManageNetworkPlayer() const {
    GameState* gs = GameState::i();
    return gs && gs->MainPlayer().get() == this;
}

// In an online game this covers everyone but this device's main player. Such a player is run by
// MultiplayerUpdate from its last direction and speed, and PlayerAnimator::Step leaves its speed
// parameters alone. With no GameState everyone online counts as mirrored.
bool Player::MirroredFromPeer() const { return MultiplayerGameManager::IsMultiplayerGame() && !ManageNetworkPlayer(); }

bool Player::FirstPersonView() const {
    const GameCamera* cam = OptionalSingleton<GameCamera>();
    return cam && cam->firstPersonView;
}

// The alternate view looks along the court from its side: it counts while the rig shows it, that is
// while it follows the player with the alternate pose.
bool Player::AlternateView() const {
    const GameCamera* cam = OptionalSingleton<GameCamera>();
    return cam && cam->useAltView && !cam->firstPersonView && cam->GetState() == GameCamera::State::FollowingPlayer;
}

// ------------------------------------------------------------------ the local human's running

bool Player::ControlsDriveMe() const {
    const Controller* c = controller.get();
    return c && c->AcceptsInput() && c->MainPlayer() == this && !AgentLocked() && !computerControlled;
}

// Runs in three phases: input moves the player and rearms the glide, released input glides to a
// halt, and once the speed is spent Stop is called.
void Player::ControlHandling() {
    Controller* c = controller.get();
    Joystick* stick = c ? c->joystick.get() : nullptr;
    if (!CanMove() || !stick) {
        // The glide is dropped along with the speed, so that a player who regains control doesn't
        // slide on from an old run.
        currentSpeed = 0.0f;
        slowdownTime = 0.0f;
        return;
    }
    const Vector2 in = stick->GetInput();
    const float dt = Time::deltaTime;
    if (in.x != 0.0f || in.y != 0.0f) {
        Vector3 dir = Vector3::right() * in.x + Vector3::forward() * in.y;
        if (FirstPersonView()) {
            // Sideways input turns instead of strafing, by up to 125 degrees a second, or about 2
            // degrees per frame at 60 frames. The direction is taken before the turn, so this
            // frame still walks along the old heading.
            dir = transform()->forward() * in.y;
            transform()->SetRotation(transform()->rotation() * Quaternion::Euler({0.0f, in.x * 125.0f * dt, 0.0f}));
        } else if (stick->SteeredByKeys()) {
            // Keys and the pad go by the view's fixed heading: a held key walks a straight line on
            // screen however the camera sways or eases after the player.
            const GameCamera* cam = OptionalSingleton<GameCamera>();
            if (cam) dir = cam->SteeringHeading() * dir;
        } else if (AlternateView()) {
            // Rotates the input by a quarter turn to suit the side view: pushing up runs toward
            // +x, pushing right toward -z.
            dir = Vector3::right() * in.y + Vector3::forward() * -in.x;
        }
        // The two axes are added and capped at 1: input (0.3, 0.4) gives 70% of baseSpeed, (0.8,
        // 0.6) the full speed. Shift replaces the result with a quarter of baseSpeed, however far
        // the stick is pushed.
        currentSpeed = baseSpeed * Mathf::Clamp01(std::fabs(in.x) + std::fabs(in.y));
        if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) currentSpeed = baseSpeed * 0.25f;
        Move(dir);
        // Renewed on each frame with input, so the glide starts from the last speed run and with
        // its full time.
        slowdownTime = 0.15f;
        endSpeed = currentSpeed;
        return;
    }
    if (currentSpeed <= 0.001f) {
        Stop();
        return;
    }
    // Glide out along the last direction while the speed falls to 0 over 0.15 s.
    currentSpeed = endSpeed * (slowdownTime / 0.15f);
    Move(previousMovementDir);
    slowdownTime -= dt;
    // With frames of 0.05 s the glide runs at full, two thirds and one third speed, and then this
    // sets 0 so that the next frame calls Stop. Without the cut, time left below zero would give a
    // negative speed and a step backwards.
    if (slowdownTime < 0.01f) currentSpeed = 0.0f;
}

// ------------------------------------------------------------------ court spots

bool Player::PairFirst() const {
    const Player* mate = teammate.get();
    return !mate || playerNum < mate->playerNum;
}

// Width lies along x and depth along z. The court spots are fractions of this, and 100 by 50
// stands in when there is no court.
Vector3 Player::CourtSize() const {
    const Court* c = Court::current();
    return c ? Vector3{c->width, 0.0f, c->depth} : Vector3{100.0f, 0.0f, 50.0f};
}

// On a 100 by 50 court with courtSide 1 the first player stands at x -25, z 0 and the second at x
// -30, z 16. A courtSide of -1 mirrors x only.
Vector3 Player::GetDefaultCourtPos() const {
    const Vector3 s = CourtSize();
    return PairFirst() ? Vector3{courtSide * s.x * -0.25f, 0.01f, 0.0f}
                       : Vector3{courtSide * s.x * -0.3f, 0.01f, s.z * 0.32f};
}

// The sign of x is opposite to the default spots, so the pair stands just across the centre line:
// x 7 with z -11 and 16 on a 100 by 50 court with courtSide 1.
Vector3 Player::GetDefensiveCourtPos() const {
    const Vector3 s = CourtSize();
    return PairFirst() ? Vector3{courtSide * s.x * 0.07f, 0.01f, s.z * -0.22f}
                       : Vector3{courtSide * s.x * 0.07f, 0.01f, s.z * 0.32f};
}

// Here courtSide flips the first player's z as well, so the first players of both sides stand
// diagonally opposite: (-10, 6) against (10, -6) on a 100 by 50 court.
Vector3 Player::GetCenterCourtPos() const {
    const Vector3 s = CourtSize();
    return PairFirst() ? Vector3{courtSide * s.x * -0.1f, 0.01f, courtSide * s.z * 0.12f}
                       : Vector3{courtSide * s.x * -0.024f, 0.01f, 0.0f};
}

// A yaw of 90 looks along +x, for team 0; the other team looks along -x.
Quaternion Player::GetCenterCourtRot() const { return Quaternion::Euler({0.0f, teamNum != 0 ? -90.0f : 90.0f, 0.0f}); }

void Player::FaceTargetBasket() {
    if (Basket* b = targetBasket.get()) FacePosition(b->RimCenterPosition());
}

// Without a character controller both points fall on the player's position and the radius is 0, so
// the placement is judged from a single point.
ShotPlacement Player::Placement() const {
    const CharacterController* cc = characterController.get();
    const Vector3 centre = transform()->position() + (cc ? cc->center() : Vector3{});
    const float h = cc ? cc->height() : 0.0f;
    return Court::GetPlacement(centre + Vector3{0.0f, h, 0.0f}, centre - Vector3{0.0f, h, 0.0f}, cc ? cc->radius() : 0.0f,
                               teamNum);
}

// ------------------------------------------------------------------ hands and gaze

void Player::PlaceAnimatorIK(Animator& a, State st, int rhWeightParam) {
    Basket* basket = targetBasket.get();
    if (!basket) return;
    if (st == State::Dunking || st == State::Landing || st == State::Hanging) {
        // The weight comes from the animation itself through a controller parameter, so the clip
        // decides when the hands take hold of the rim and let go. One value serves both hands.
        const float w = a.GetFloat(rhWeightParam);
        for (AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand}) {
            a.SetIKPositionWeight(goal, w);
            a.SetIKRotationWeight(goal, w);
        }
        if (Transform* t = basket->RightHandTarget()) a.SetIKPosition(AvatarIKGoal::RightHand, t->position());
        if (Transform* t = basket->LeftHandTarget()) a.SetIKPosition(AvatarIKGoal::LeftHand, t->position());
    }
    // Only these two states set a gaze point, and they are the same two for which OnAnimatorIK
    // raises the look weight.
    if (st == State::Shooting) a.SetLookAtPosition(basket->RimEdgePosition());
    if (st == State::Landing) a.SetLookAtPosition(LandingLookTarget(basket->RimEdgePosition()));
}

// ------------------------------------------------------------------ online

void Player::MultiplayerUpdate() {
    if (!MultiplayerGameManager::IsMultiplayerGame()) return;
    CourtManager* court = CourtManager::Exists() ? CourtManager::i() : nullptr;
    if (!court || !court->GameOn()) return;
    if (ManageNetworkPlayer()) {
        const float now = static_cast<float>(Time::realtimeSinceStartup);
        // Limits sending to roughly 60 packets a second: at 120 frames a second every second frame
        // sends. Real time is used, so slowed or stopped game time doesn't hold packets back.
        if (now - lastMPUpdateTime > 0.016f) {
            PlayerUpdatePacket m;
            m.sendTime = NetworkTime::Time();
            m.playerNum = playerNum;
            m.currentSpeed = currentSpeed;
            m.position = transform()->position();
            m.rotation = transform()->rotation();
            m.movementDirection = previousMovementDir;
            MultiplayerManager::SendPacket(m);
            lastMPUpdateTime = now;
        }
        return;
    }
    // Dead reckoning: keep running along the last received direction at the last received speed.
    if (CanMove()) Move(previousMovementDir);
}

// ------------------------------------------------------------------ sounds

void Player::UpdateAudio() {
    // Returns before movedLastFrame is touched, so a run interrupted by a pause plays no extra
    // start or stop sound when time resumes.
    if (Time::timeScale < 0.01f) return;
    PlayerManager* pm = PlayerManager::Exists() ? PlayerManager::i() : nullptr;
    const bool moving = IsMoving();
    const Vector3 at = transform()->position();
    if (pm && moving && !movedLastFrame) PlayBodyClipAt(pm->startMoveClip, at, 1.0f, 0.8f, 1.1f);
    if (pm && !moving && movedLastFrame) PlayBodyClipAt(PlayerManager::RandomClip(pm->endMoveClips), at, 1.0f, 0.8f, 1.1f);
    if (GetState() == State::Idle && moving) {
        const float n = playerAnimator ? playerAnimator->AnimationTime(0) : 0.0f;
        const PlayerAgent* agent = playerAgent.get();
        // A player walked by the agent takes its speed from there; otherwise the controller's own
        // parameter is used.
        const float s = (agent && (agent->Locked() || computerControlled)) ? agent->AnimationSpeed()
                        : (animator ? animator->GetFloat("Speed") : 0.0f);
        // The place in the current loop, scaled by speed. Going from 0.1 to 0.25 passes the 0.2
        // mark and from 0.6 to 0.7 the 0.65 mark, each giving a step. At speed 0.5 the phase stays
        // below 0.5, so the 0.65 mark is not reached and a slow walk steps less often.
        const float phase = (n - std::floor(n)) * s;
        const float last = lastAnimationTime;
        if ((phase > 0.0f && last <= 0.0f) || (phase > 0.2f && last <= 0.2f) || (phase > 0.65f && last <= 0.65f))
            PlayFootstep();
        lastAnimationTime = phase;
    }
    movedLastFrame = moving;
}

void Player::PlayFootstep() {
    PlayerManager* pm = PlayerManager::Exists() ? PlayerManager::i() : nullptr;
    if (!pm || pm->footstepClips.empty()) return;
    const int count = static_cast<int>(pm->footstepClips.size());
    // An index outside the list, for instance after the list has shrunk, is drawn at random; the
    // upper bound is exclusive. After that the clips go round in order, with 2 followed by 0 in a
    // list of three. The index moves on even past an empty slot, so it can't get stuck there.
    if (nextFootstepClip < 0 || nextFootstepClip >= count) nextFootstepClip = Random::Range(0, count);
    const auto& clip = pm->footstepClips[static_cast<size_t>(nextFootstepClip)];
    if (clip)
        if (AudioManager* am = AudioManager::Exists() ? AudioManager::i() : nullptr)
            am->PlayClipAtPosition(clip, transform()->position(), Random::Range(0.4f, 0.5f), Random::Range(0.9f, 1.0f));
    nextFootstepClip = (nextFootstepClip + 1) % count;
}

// ------------------------------------------------------------------ big heads

void Player::SetBigHeads(bool bigHeads, bool animate) {
    Transform* head = animator ? animator->GetBoneTransform(HumanBodyBones::Head) : nullptr;
    if (!head) return;
    const float s = bigHeads ? 2.0f : 1.0f;
    // Without animation this is the whole change. With it, the routine starts again from the
    // opposite size and eases back to this one.
    head->SetLocalScale({s, s, s});
    if (animate) {
        // A quick second toggle would otherwise leave two routines scaling the head against each
        // other.
        StopRoutine("ScaleHeadHelper");
        StartRoutine("ScaleHeadHelper", ScaleHeadHelper(bigHeads));
    }
}

Routine Player::ScaleHeadHelper(bool bigHeads) {
    const float from = bigHeads ? 1.0f : 2.0f, to = bigHeads ? 2.0f : 1.0f;
    float elapsed = 0.0f;
    while (elapsed < 0.3f) {
        // The head is looked up again each frame, because the animator may go away while the
        // routine waits.
        if (Transform* head = animator ? animator->GetBoneTransform(HumanBodyBones::Head) : nullptr) {
            const float s = Mathfx::Berp(from, to, elapsed / 0.3f);
            head->SetLocalScale({s, s, s});
        }
        co_await NextFrame{};
        elapsed += Time::deltaTime;
    }
    // The last eased frame falls short of 0.3 s and Berp overshoots there: end on the exact size.
    if (Transform* head = animator ? animator->GetBoneTransform(HumanBodyBones::Head) : nullptr)
        head->SetLocalScale({to, to, to});
}

// ------------------------------------------------------------------ navigation forwards

void Player::SetControlState(int moveT) {
    PlayerAgent* a = playerAgent.get();
    if (!a) return;
    a->movementType = static_cast<PlayerAgent::MovementType>(moveT);
    // Going free restores the normal speed, which a locked walk may have changed, and drops the
    // walk's target. Locking leaves both as they are.
    if (a->movementType == PlayerAgent::MovementType::Free) {
        a->SetSpeed(baseSpeed);
        a->ClearTarget();
    }
}

// Without an agent the request is dropped and the callback never runs, so the caller can't count
// on an arrival.
void Player::SetTarget(GameObject*, Vector3 point, std::function<void(Player*)> callback) {
    if (PlayerAgent* a = playerAgent.get()) a->SetTargetPos(point, std::move(callback));
}

void Player::SetTarget(GameObject*, Vector3 point) {
    if (PlayerAgent* a = playerAgent.get()) a->SetTargetPos(point);
}

void Player::SetMovementSpeed(float s) {
    if (PlayerAgent* a = playerAgent.get()) a->SetSpeed(s);
}

void Player::SetTarget(Ball* b) { SetTarget(b, nullptr); }

void Player::SetTarget(Ball* b, std::function<void(Player*)> callback) {
    if (PlayerAgent* a = playerAgent.get()) a->SetTargetBall(b, std::move(callback));
}

}  // namespace cs
