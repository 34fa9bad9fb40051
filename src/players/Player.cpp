/*
 * Sets up a player's body on waking, then drives it every frame from the state its PlayerAnimator
 * holds. Update first steps the animation, then takes controls and network input, and only then
 * lets StateMotion apply jumps, hangs and stun pushes. The court limits and the floor snap come
 * last, so they correct whatever the earlier steps did to the position. Jump states share
 * shootTime, shootTimeOfImpact and shootStartPos, which must be set before the state begins.
 * LateUpdate places the shadow and lifts a body that sank below the floor.
 */
#include "players/Player.h"

#include <cmath>

#include "foundation/Utilityx.h"
#include "foundation/Vector3x.h"
#include "platform/render/RenderSettings.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Shader.h"
#include "players/AnimationManager.h"
#include "players/CharacterManager.h"
#include "players/PlayerAgent.h"
#include "simulation/Court.h"
#include "simulation/ShootoutBall.h"

namespace cs {

CS_REGISTER_COMPONENT(Player)

void Player::Describe(Fields<Player>& f) {
    // Lists the fields the header groups as content; run-time state such as dunkPower or teamNum
    // stays out.
    f.Add("id", &Player::id)
        .Add("playerName", &Player::playerName)
        .Add("characterController", &Player::characterController)
        .Add("mainRenderer", &Player::mainRenderer)
        .Add("swapShoeMaterials", &Player::swapShoeMaterials)
        .Add("dunkAbility", &Player::dunkAbility)
        .Add("stealAbility", &Player::stealAbility)
        .Add("aggressionAbility", &Player::aggressionAbility)
        .Add("shooting2PtAbility", &Player::shooting2PtAbility)
        .Add("shooting3PtAbility", &Player::shooting3PtAbility)
        .Add("speedAbility", &Player::speedAbility)
        .Add("shadowTransform", &Player::shadowTransform)
        .Add("settingShoes", &Player::settingShoes);
}

void Player::Awake() {
    // 1-2: the model's animation parts and the hand node a held ball sits in.
    animator = GetComponentInChildren<Animator>(true);
    playerAnimator = GetComponentInChildren<PlayerAnimator>(true);
    playerAgent = GetComponent<PlayerAgent>();
    if (Animator* a = animator.get()) ballTransform = Utilityx::FindTransform(a->transform(), "Player_Ball");
    // 3: the capsule as built.
    if (CharacterController* cc = characterController.get()) {
        // Blocking enlarges the capsule from these stored sizes rather than from its current ones,
        // so repeating that each frame does not make it grow further.
        characterColliderCenterBase = cc->center();
        characterColliderRadiusBase = cc->radius();
        characterColliderHeightBase = cc->height();
    }
    // 4: shared curves.
    if (AnimationManager* am = AnimationManager::i()) {
        shootHeightCurve = am->shootHeightCurve;
        blockHeightCurve = am->blockHeightCurve;
        dunkSpeedCurve = am->dunkSpeedCurve;
        turnCurve = am->turnCurve;
    }
    // 5-6: the body and shoes materials, kept as body and shoes whatever slot shows them.
    if (Renderer* r = mainRenderer.get()) {
        // Read before materials() and paired with mats by slot: a piece drawn with shared[1] gets
        // mats[1].
        const std::vector<std::shared_ptr<Material>> shared = r->sharedMaterials();
        const auto& mats = r->materials();
        if (mats.size() > 0) bodyMat = mats[0];
        if (mats.size() > 1) shoesMat = mats[1];
        // The kit is drawn in pieces (hips, feet): every piece drawn with the body or shoes material
        // draws this player's own copy, so worn shoes and tints show wherever that material is.
        for (Renderer* piece : gameObject()->GetComponentsInChildren<Renderer>(true)) {
            if (piece == r) continue;
            std::vector<std::shared_ptr<Material>> pieceMats = piece->sharedMaterials();
            bool changed = false;
            for (auto& m : pieceMats) {
                for (size_t slot = 0; slot < shared.size() && slot < mats.size(); ++slot) {
                    if (m && m == shared[slot]) {
                        m = mats[slot];
                        changed = true;
                        break;
                    }
                }
            }
            if (changed) piece->SetSharedMaterials(pieceMats);
        }
        // Only the slot order changes here; bodyMat and shoesMat keep their meaning, so the tint
        // and texture setters need not know about the swap.
        if (swapShoeMaterials && mats.size() > 1) r->SetSharedMaterials({shoesMat, bodyMat});
        if (Shader* toon = Shader::Find("Toon/Basic")) {
            if (bodyMat) bodyMat->SetShader(toon);
            if (shoesMat) shoesMat->SetShader(toon);
        }
    }
    if (Transform* shadow = shadowTransform.get()) shadowRenderer = shadow->gameObject()->GetComponent<Renderer>();
    // Drawn once per player, so the shadows of two players standing close rarely lie in the same
    // plane.
    shadowYPos = Random::Range(0.035f, 0.3f);
    // 7: where the first-person camera looks from.
    if (Transform* body = Utilityx::FindTransform(transform(), "Player")) {
        GameObject* view = GameObject::Create("shoulder view");
        // The parent is set first because the position and rotation that follow are local to it.
        view->transform()->SetParent(body, false);
        view->transform()->SetLocalPosition({2.29f, 6.24f, -4.83f});
        view->transform()->SetLocalRotation(Quaternion::Euler({0.0f, 350.0f, 0.0f}));
    }
    // 8-9: worn shoes and the selected ball add to the abilities; the speed follows.
    if (CharacterManager* cm = CharacterManager::i()) {
        // The bonuses are added onto the fields themselves, so this must run once per player.
        // baseSpeed is read after the shoes' speed bonus is in; without a CharacterManager it
        // keeps its default of 23.
        const Shoes worn = cm->ShoesOnCharacter(id);
        speedAbility += worn.speedAbility;
        stealAbility += worn.stealAbility;
        dunkAbility += worn.dunkAbility;
        if (const BallItem* ball = cm->BallForID(cm->SelectedBallID())) {
            shooting2PtAbility += ball->shooting2PtAbility;
            shooting3PtAbility += ball->shooting3PtAbility;
        }
        baseSpeed = cm->speedRange.Lerp(speedAbility);
    }
    // An online shot's release names the ball's spots: the message has room for them before play.
    shootReleaseMessage_.hotspotNums.reserve(ShootoutBall::kHotspotsCarried);
}

// ------------------------------------------------------------------ state and queries

Player::State Player::GetState() const {
    // A player without an animator counts as Idle, so the state queries and StateMotion still
    // work.
    const PlayerAnimator* pa = playerAnimator.get();
    return pa ? pa->state : State::Idle;
}

void Player::SetState(State st) {
    if (PlayerAnimator* pa = playerAnimator.get()) pa->SetState(st);
}

bool Player::PlayingOneShot() const { return PlayerAnimator::IsOneShot(GetState()); }

// Hanging on the rim counts as landing too.
bool Player::IsLanding() const {
    const State s = GetState();
    return s == State::Landing || s == State::BlockLanding || s == State::Hanging;
}

float Player::AnimationTime(int layer) const {
    const PlayerAnimator* pa = playerAnimator.get();
    if (!pa) return 0.0f;
    const float t = pa->AnimationTime(layer);
    // Keeps only the phase within the current loop: 2.25 becomes 0.25, and exactly 1.0 becomes 0.
    return t - std::floor(t);
}

float Player::DunkAnimationTime() const {
    // Minus one means "not dunking", which keeps it apart from 0, the start of a dunk. An
    // alley-oop also gives minus one. With an impact time of 1.422, a dunkTime of 0.711 gives 0.5.
    if (GetState() != State::Dunking) return -1.0f;
    return Mathf::Clamp(dunkTime, 0.0f, dunkTimeOfImpact) / dunkTimeOfImpact;
}

Vector3 Player::BonePosition(HumanBodyBones bone) const {
    const Animator* a = animator.get();
    const Transform* t = a ? a->GetBoneTransform(bone) : nullptr;
    // Falls back to the root position when there is no animator or the bone is not mapped.
    return t ? t->position() : transform()->position();
}

Vector3 Player::CenterPosition() const {
    Vector3 head = HeadPosition();
    // Scales the world height, not the distance from the feet: a head at 10 gives 6, and during a
    // jump that lifts it to 15 gives 9.
    head.y *= 0.6f;
    return head;
}

void Player::FacePosition(Vector3 facePos) {
    Vector3 d = facePos - transform()->position();
    d.y = 0.0f;
    // A point straight above, below or at the player has no heading, so the present one is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    d = d.normalized();
    // Yaw 0 looks along +z, hence x before z: a target along +x gives 90 degrees.
    transform()->SetRotation(Quaternion::Euler({0.0f, std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0.0f}));
}

void Player::Stop() {
    didMove = false;
    previousMovementDir = Vector3::zero();
    if (Animator* a = animator.get()) a->SetFloat("Speed", 0.0f);
}


void Player::Update() {
    // Unwatched, the animator poses only the bones the game reads: the head, the hips and the ball hand.
    static const uint32_t kReadBones = BonesUpTo({HumanBodyBones::Head, HumanBodyBones::Hips, HumanBodyBones::RightHand});
    if (Animator* a = animator.get()) a->SetPosedBones(RenderModule::Get().watched ? kAllBones : kReadBones);
    if (PlayerAnimator* pa = playerAnimator.get()) {
        const State s = pa->state;
        // The speed is set before Step so that this frame's advance already uses it. Step may
        // change the state, which is why StateMotion asks for it again.
        pa->SetSpeed(s == State::Dunking ? dunkSpeed : (s == State::AlleyOoping ? 0.3f : 1.0f));
        pa->Step();
    }
    if (ControlsDriveMe()) ControlHandling();
    MultiplayerUpdate();
    UpdateAudio();
    StateMotion();
    // The steered player's whole body stays on the floor: his centre keeps a capsule radius inside the
    // lines. Bots stay on the navigation mesh, whose edges are the lines, and may stand on them.
    if (!AgentLocked()) {
        // Skipped altogether while the agent is locked, since the agent then places the player.
        const float padding = ControlsDriveMe() ? characterColliderRadiusBase : 0.0f;
        transform()->SetPosition(Court::ConstrainToCourt(transform()->position(), padding));
    }
    // Must follow StateMotion, whose downward push settles the capsule before its grounding is
    // tested.
    FloorSnap();
    timeSinceLastShot += Time::deltaTime;
}

void Player::LateUpdate() {
    UpdateShadow();
    Vector3 p = transform()->position();
    // Small dips down to -0.1 are tolerated; deeper ones are lifted just above the floor with x
    // and z kept.
    if (p.y < -0.1f) {
        Log::Warning("Error, player is below the ground");
        transform()->SetPosition({p.x, 0.001f, p.z});
    }
}


PlayerAgent* Player::GetPlayerAgent() const { return playerAgent.get(); }

bool Player::AgentLocked() const {
    const PlayerAgent* a = playerAgent.get();
    return a && a->Locked();
}

bool Player::CanMove() const {
    if (AgentLocked()) return false;
    const State s = GetState();
    // Blocking is allowed by name even though a one-shot otherwise forbids steering, so a blocker
    // can drift in the air; Move slows him.
    return !PlayerAnimator::IsOneShot(s) || s == State::Blocking;
}

bool Player::IsMoving() const {
    // Direct steering sets didMove, while a locked agent moves the player itself and has to be
    // asked.
    if (didMove) return true;
    const PlayerAgent* a = playerAgent.get();
    return a && a->Locked() && a->Moving();
}

// The direction is not normalized, so its length scales the step: half a unit moves at half speed.
void Player::Move(Vector3 movementDirection) {
    const PlayerAgent* agent = playerAgent.get();
    const float speed = agent && agent->Locked() ? agent->Speed() : currentSpeed;
    // The animator receives speed as a fraction of baseSpeed; the test avoids dividing by zero.
    if (Animator* a = animator.get()) a->SetFloat("Speed", baseSpeed != 0.0f ? speed / baseSpeed : 0.0f);
    const State s = GetState();
    const float dt = Time::deltaTime;
    if (s == State::Blocking || s == State::JumpBalling) {
        // Airborne players bypass the character controller and steer at 40%: speed 20 over 0.05 s
        // moves 0.4 units instead of 1.
        transform()->SetPosition(transform()->position() + movementDirection * (speed * 0.4f * dt));
    } else if (CharacterController* cc = characterController.get()) {
        cc->Move(movementDirection * (speed * dt));
    } else {
        transform()->SetPosition(transform()->position() + movementDirection * (speed * dt));
    }
    // A zero direction has no rotation to look along, so the facing stays. didMove is still set
    // below.
    if (!FirstPersonView() && s != State::Blocking && movementDirection.sqrMagnitude() > 0.0f)
        transform()->SetRotation(Quaternion::LookRotation(movementDirection));
    previousMovementDir = movementDirection;
    didMove = true;
}

float Player::JumpProgress() const {
    // A jump with no duration counts as finished, which also avoids a division by zero.
    return shootTimeOfImpact > 0.0f ? Mathf::Clamp(shootTime, 0.0f, shootTimeOfImpact) / shootTimeOfImpact : 1.0f;
}

void Player::StateMotion() {
    const float dt = Time::deltaTime;
    CharacterController* cc = characterController.get();
    const bool capsuleOn = cc && cc->enabled();
    AnimationManager* am = AnimationManager::i();
    switch (GetState()) {
    case State::Idle:
    case State::Landing:
        // Presses the capsule down one unit a second so that it stays in contact with the floor.
        if (capsuleOn) cc->Move({0.0f, -dt, 0.0f});
        break;
    case State::JumpBalling:
        if (shootTime < shootTimeOfImpact) {
            JumpMotion(am ? am->shootJumpHeight : 5.2f, shootHeightCurve, false);
            // JumpMotion sets the height outright each frame, so only the sideways part of jumpVel
            // accumulates.
            transform()->SetPosition(transform()->position() + jumpVel * dt);
        } else {
            BlockLanding();
        }
        break;
    case State::Blocking:
        // The timer alone ends the jump: once it reaches the impact time, the landing call takes
        // over from the height curve.
        if (shootTime < shootTimeOfImpact) {
            FaceBallOwner();
            JumpMotion(am ? am->blockJumpHeight : 6.5f, blockHeightCurve, false);
            if (cc) {
                cc->SetHeight(characterColliderHeightBase * 2.3f);
                cc->SetRadius(characterColliderRadiusBase * 2.0f);
            }
        } else {
            BlockLanding();
        }
        break;
    case State::Shooting:
        if (shootTime < shootTimeOfImpact) {
            // Passing true lets the shooter's drift fade along the dropoff curve, unlike the jump
            // ball's steady drift.
            JumpMotion(am ? am->shootJumpHeight : 5.2f, shootHeightCurve, true);
        } else {
            ShotLanding();
        }
        break;
    case State::Dunking:
    case State::AlleyOoping: DunkFlight(); break;
    case State::Hanging: {
        // Pins the body at the height given by the end of the dunk curve. If the curve ends at
        // 0.9, a start at 0 and a target at 10 hold it at 9.
        const float c = dunkSpeedCurve.Evaluate(1.0f);
        transform()->SetPosition({dunkTargetPos.x, dunkTargetPos.y * c + dunkStartPos.y * (1.0f - c), dunkTargetPos.z});
        break;
    }
    case State::Stunned: {
        // Without an animator the time reads 1, past the limit below, so there is no push.
        const float time = playerAnimator ? playerAnimator->AnimationTime(0) : 1.0f;
        if (time < 0.75f) {
            Vector3 back = transform()->forward();
            back.y = 0.0f;
            back = back.normalized() * -1.0f;
            // The push lasts for the first three quarters of the animation, rescaled to 0..1 for
            // the curve: time 0.375 reads it at 0.5. Without an AnimationManager the speed is 0.
            const float speed = Mathf::Lerp(0.0f, 18.0f, am ? am->stunBackwardsCurve.Evaluate(time / 0.75f) : 0.0f);
            transform()->SetPosition(transform()->position() + back * (speed * dt));
        }
        break;
    }
    default: break;
    }
}

void Player::JumpMotion(float height, const AnimationCurve& curve, bool dropoff) {
    // The curve reads the timer from before this frame's growth; the time scale counts twice.
    const float t = JumpProgress();
    Vector3 p = transform()->position();
    // Height is measured from the take-off point rather than added up, so the frame rate does not
    // change the peak: height 5.2 at a curve value of 0.5 is 2.6 above the start.
    p.y = height * curve.Evaluate(t) + shootStartPos.y;
    if (dropoff) {
        AnimationManager* am = AnimationManager::i();
        const float k = am ? am->exponentialDropoffCurve.Evaluate(t) : 1.0f;
        p += Vector3{jumpVel.x, 0.0f, jumpVel.z} * (k * Time::deltaTime);
    }
    transform()->SetPosition(p);
    // At time scale 0.5, a real 0.02 s gives a deltaTime of 0.01 and grows the timer by 0.005.
    shootTime += Time::deltaTime * Time::timeScale;
}

void Player::FloorSnap() {
    // Other states may hold the player off the floor on purpose, so only Idle is snapped.
    if (GetState() != State::Idle) return;
    CharacterController* cc = characterController.get();
    if (!cc || !cc->enabled()) return;
    Vector3 p = transform()->position();
    // Grounded alone is not enough: a capsule resting on something higher than 0.1 is still
    // brought down.
    if (cc->isGrounded() && p.y <= 0.1f) return;
    transform()->SetPosition({p.x, 0.001f, p.z});
}

Routine Player::RotateToDirection(Vector3 dir) {
    const Quaternion start = transform()->rotation();
    // The heading ignores dir.y; a zero direction turns the player to yaw 0.
    const Quaternion target = Quaternion::Euler({0.0f, std::atan2(dir.x, dir.z) * Mathf::Rad2Deg, 0.0f});
    float elapsed = 0.0f;
    while (elapsed < 0.2f) {
        transform()->SetRotation(Quaternion::Slerp(start, target, turnCurve.Evaluate(elapsed / 0.2f)));
        co_await NextFrame{};
        elapsed += Time::deltaTime;
    }
    // The last frame in the loop usually falls short of 0.2 s, so the exact target is set at the
    // end.
    transform()->SetRotation(target);
}

// Takes a direction and turns over 0.2 s, whereas FacePosition takes a point and turns at once.
void Player::RotateToFace(Vector3 faceDirection) { StartRoutine("RotateToDirection", RotateToDirection(faceDirection)); }

void Player::UpdateShadow() {
    Transform* shadow = shadowTransform.get();
    if (!shadow || !RenderModule::Get().watched) return;  // only shows: nobody sees an unwatched world
    const Vector3 p = transform()->position();
    // 0 on the floor and 1 at height 8. The shadow stays at its own height while it widens from
    // 3.5 towards 5.
    const float t = Mathf::InverseLerp(0.0f, 8.0f, p.y);
    shadow->SetPosition({p.x, shadowYPos, p.z});
    shadow->SetLocalScale(Vector3x::Berp({3.5f, 3.5f, 3.5f}, {5.0f, 5.0f, 5.0f}, t));
    Renderer* r = shadowRenderer.get();
    // Above quality level 1 the shadow also fades as the player rises: alpha is 0.75 on the floor
    // and 0.375 at height 4.
    if (r && QualitySettings::GetQualityLevel() > 1)
        r->material()->SetColor(Color::Lerp({1, 1, 1, 0.75f}, {1, 1, 1, 0}, t));
}

// ------------------------------------------------------------------ tints

void Player::SetColor(const Color& c) {
    // These are the player's own copies from Awake, so the tint reaches every piece sharing them
    // and no other player.
    if (bodyMat) bodyMat->SetColor(c);
    if (shoesMat) shoesMat->SetColor(c);
}

void Player::SetTexture(std::shared_ptr<Texture> tex) {
    if (bodyMat) bodyMat->SetMainTexture(std::move(tex));
}

void Player::SetShoesTexture(std::shared_ptr<Texture> tex) {
    if (shoesMat) shoesMat->SetMainTexture(std::move(tex));
}

}  // namespace cs
