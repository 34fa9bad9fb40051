#pragma once
// One court player: the local human, a bot-run teammate or opponent, or the mirrored online opponent.
// Its action state is its PlayerAnimator's; this class moves it, starts its actions and mirrors it.
#include <memory>
#include <string>

#include "foundation/Script.h"
#include "online/OnlineMessages.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/core/Event.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Renderer.h"
#include "players/PlayerAnimator.h"
#include "platform/audio/AudioClip.h"
#include "simulation/ShotPlacement.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Basket;
class Controller;
class PlayerAgent;
class Texture;

class Player : public Script {
    CS_COMPONENT(Player, Script)
public:
    using State = PlayerAnimator::State;
    static void Describe(Fields<Player>& f);

    // Content.
    /// Character id (the catalogue keys characters by it).
    int id = 1000;
    std::string playerName;
    Ref<CharacterController> characterController;
    /// Material slot 0 is the body, slot 1 the shoes.
    Ref<Renderer> mainRenderer;
    bool swapShoeMaterials = false;
    float dunkAbility = 0.5f;
    float stealAbility = 0.5f;
    float aggressionAbility = 0.5f;
    float shooting2PtAbility = 0.5f;
    float shooting3PtAbility = 0.5f;
    float speedAbility = 0.5f;
    Ref<Transform> shadowTransform;
    bool settingShoes = false;

    // Run time.
    Ref<PlayerAgent> playerAgent;
    /// The node named "Player_Ball" below the model, where a held ball sits.
    Ref<Transform> ballTransform;
    bool computerControlled = false;
    int teamNum = 1;
    float courtSide = 1.0f;
    int playerNum = 0;
    Ref<Player> teammate;
    Ref<Basket> targetBasket;
    int pointsInARow = 0, shotsInARow = 0;
    Ref<Ball> holdingBall;
    float baseSpeed = 23.0f;
    float currentSpeed = 0.0f;
    float dunkPower = 0.0f;
    float timeSinceLastShot = 0.0f;
    bool hasShot = false;
    int currentDunkNumber = -1;
    float shootTime = 0.0f, shootTimeOfImpact = 1.0f;
    Vector3 shootStartPos;
    Vector3 jumpVel;
    float dunkArcAngle = 0.0f, dunkDistance = 0.0f;
    float dunkTime = 0.0f, dunkTimeOfImpact = 1.422f;
    float dunkSpeed = 1.0f;
    Vector3 dunkStartPos, dunkTargetPos, dunkDirection;
    float lastPlayerUpdateTime = 0.0f;
    Ref<Controller> controller;
    Vector3 characterColliderCenterBase;
    float characterColliderRadiusBase = 0.0f, characterColliderHeightBase = 0.0f;
    AnimationCurve shootHeightCurve, blockHeightCurve, dunkSpeedCurve, turnCurve;
    Ref<PlayerAnimator> playerAnimator;
    Ref<Animator> animator;
    int shotsAttempted = 0, shotsMade = 0, shotsAttempted3Pt = 0, shotsMade3Pt = 0, blocks = 0, steals = 0,
        dunksAttempted = 0, dunks = 0, mostShotsInARow = 0;
    std::shared_ptr<Material> bodyMat, shoesMat;
    Ref<Renderer> shadowRenderer;
    float shadowYPos = 0.1f;
    bool didMove = false;
    float lastAnimationTime = 0.0f;
    bool movedLastFrame = false;
    int nextFootstepClip = -1;
    float slowdownTime = 0.0f, endSpeed = 0.0f;
    Vector3 previousMovementDir;
    bool jumpShooting = false;
    /// A release waiting out its 0.1 s before the ball leaves the hand, with its outcome.
    bool releasePending = false;
    bool releaseScore = false;
    float releaseOffset = 0.0f;
    float lastMPUpdateTime = 0.0f;

    // Events.
    static inline Event<Player*, Ball*> shootStartEvent;
    static inline Event<Player*, Ball*> shootReleaseEvent;
    static inline Event<Player*> dunkPowerFullEvent;

    // Engine moments.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

    // Properties.
    State GetState() const;
    void SetState(State st);
    int TeamNum() const { return teamNum; }
    void SetTeamNum(int t);
    float CourtSide() const { return courtSide; }
    int PlayerNum() const { return playerNum; }
    Player* Teammate() const { return teammate.get(); }
    Basket* TargetBasket() const;
    PlayerAgent* GetPlayerAgent() const;
    Transform* BallTransform() const { return ballTransform.get(); }
    float BaseSpeed() const { return baseSpeed; }
    void SetBaseSpeed(float s) { baseSpeed = s; }
    float CurrentSpeed() const { return currentSpeed; }
    bool DidMove() const { return didMove; }
    float DunkPower() const { return dunkPower; }
    void SetDunkPower(float p) { dunkPower = p; }
    float DunkSpeed() const { return dunkSpeed; }
    void SetDunkSpeed(float s) { dunkSpeed = s; }
    int CurrentDunkNumber() const { return currentDunkNumber; }
    float LastPlayerUpdateTime() const { return lastPlayerUpdateTime; }
    void SetLastPlayerUpdateTime(float t) { lastPlayerUpdateTime = t; }
    bool IsJumpShooting() const { return jumpShooting; }
    float DunkTime() const { return dunkTime / dunkTimeOfImpact; }

    // Body and motion.
    bool CanMove() const;
    bool IsMoving() const;
    Vector3 MovementDir() const { return previousMovementDir; }
    void Move(Vector3 movementDirection);
    void Stop();
    void Idle() { SetState(State::Idle); }
    void FacePosition(Vector3 facePos);
    void RotateToFace(Vector3 faceDirection);
    float AnimationTime(int layer) const;
    bool IsDunking() const { return GetState() == State::Dunking; }
    bool IsStealing() const { return GetState() == State::Stealing; }
    bool IsBlocking() const { return GetState() == State::Blocking; }
    bool IsStunned() const { return GetState() == State::Stunned; }
    bool IsTaunting() const { return GetState() == State::Taunting; }
    bool IsLanding() const;
    bool PlayingOneShot() const;
    float DunkAnimationTime() const;
    Vector3 HeadPosition() const { return BonePosition(HumanBodyBones::Head); }
    Vector3 HipsPosition() const { return BonePosition(HumanBodyBones::Hips); }
    Vector3 HandPosition() const { return BonePosition(HumanBodyBones::RightHand); }
    Vector3 CenterPosition() const;
    Vector3 GetDefaultCourtPos() const;
    Vector3 GetDefensiveCourtPos() const;
    Vector3 GetCenterCourtPos() const;
    Quaternion GetCenterCourtRot() const;
    static float CourtSideForTeam(int t) { return t != 0 ? 1.0f : -1.0f; }
    /// Turns at once toward the target basket.
    void FaceTargetBasket();
    /// The player's shot placement: a capsule one controller height above and below its centre.
    ShotPlacement Placement() const;

    // Jump shots, dunks, the dunk bar and statistics.
    bool CanShoot() const;
    void ShootJump(Vector3 drift);
    void ShootRelease(bool score, float offset);
    bool IsShooting() const;
    bool CanDunk(bool ignorePowerBar) const;
    void Dunk(int dunkNum);
    static float MaxDunkDistance() { return 32.0f; }
    bool CanAlleyOop() const;
    void AlleyOop(bool forced);
    void TestDunk();
    void SetWillScore(bool ws);
    void JumpBall(Vector3 jumpV);
    void IncreaseDunkPower(float amount);
    static float DunkPowerForScore(Player* p, int score);
    void Score(Ball* ball, int points, ShotType shotType);
    void Miss(Ball* ball, int points, ShotType shotType);

    // Ball contact, passes, steals, blocks, stuns and taunts.
    Ball* HoldingBall() const;
    bool HoldsBall() const;
    void CollideWithBall(Ball* ball);
    bool CanPickUpBall(Ball* ball) const;
    void Grab();
    void GrabBall(Ball* ball);
    void DropBall(Ball* ball);
    Routine DelayGrabbingBall(float t);
    bool IsDribbling() const;
    bool IsPassing() const;
    bool CanPass() const;
    void Pass();
    bool CanSteal() const;
    void Steal(bool networkOverride);
    bool CanBlock() const;
    void Block(bool networkOverride);
    void Stun(Vector3 pos);
    void Taunt(int tauntNum, bool playAudio);
    Player* ClosestOpponent() const;
    int OpponentProximity() const;

    // Navigation forwards.
    void SetControlState(int moveT);
    void SetTarget(GameObject* obj, Vector3 point, std::function<void(Player*)> callback);
    void SetTarget(GameObject* obj, Vector3 point);
    void SetMovementSpeed(float s);
    void SetTarget(Ball* b);
    void SetTarget(Ball* b, std::function<void(Player*)> callback);

    // Online.
    /// This device simulates this player and sends its messages.
    bool ManageNetworkPlayer() const;
    void MultiplayerStateUpdate(Vector3 pos, Quaternion rot, float movementSpeed);
    /// Tells the peer the dunk bar's decision for this (local main) player's dunk.
    void SendDunkRelease(bool scores);

    // Shadow, sounds, big heads and tints.
    void SetColor(const Color& c);
    void SetTexture(std::shared_ptr<Texture> tex);
    void SetShoesTexture(std::shared_ptr<Texture> tex);
    void FlameUp() {}

    // Statistics.
    int ShotsAttempted() const { return shotsAttempted; }
    int ShotsMade() const { return shotsMade; }
    int ShotsAttempted3Pt() const { return shotsAttempted3Pt; }
    int ShotsMade3Pt() const { return shotsMade3Pt; }
    int Blocks() const { return blocks; }
    int Steals() const { return steals; }
    int DunksAttempted() const { return dunksAttempted; }
    int Dunks() const { return dunks; }
    int MostShotsInARow() const { return mostShotsInARow; }

    /// Hand goals on the rim and the gaze, called from the animator's IK pass.
    void PlaceAnimatorIK(Animator& a, State st, int rhWeightParam);
    /// The PlayerAnimator leaves "Speed" alone for a player mirrored from the peer.
    bool MirroredFromPeer() const;

private:
    Vector3 BonePosition(HumanBodyBones bone) const;
    bool AgentLocked() const;
    /// Where a landing player looks: the held ball, else the rim.
    Vector3 LandingLookTarget(Vector3 rimEdge) const;
    void ControlHandling();
    bool ControlsDriveMe() const;
    void Shoot(Vector3 vel);
    Routine EnsureShootHelper();
    /// The shot nobody let go in time: a miss rated "Late Release".
    void LateRelease(Ball* b);
    Routine ReleaseHelper(bool score, float offset);
    Routine HangHelper();
    Routine PassHelper();
    void AimDunk();
    void StartDunkSlowdown();
    void ReportStreak();
    void ShotContact(Ball* ball, Player* owner);
    bool GoaltendingCountsHere() const;
    Player* StealVictim();
    void MultiplayerMove(Vector3 pos, Quaternion rot, float movementSpeed);
    void PlaySound(const std::shared_ptr<AudioClip>& clip, float pitchMin, float pitchMax) const;
    void StateMotion();
    void JumpMotion(float height, const AnimationCurve& curve, bool dropoff);
    void BlockLanding();
    void ShotLanding();
    void DunkFlight();
    void FloorSnap();
    void FaceBallOwner();
    /// The camera rig watches from the player's shoulder.
    bool FirstPersonView() const;
    bool AlternateView() const;
    void UpdateShadow();
    Routine RotateToDirection(Vector3 dir);
    float JumpProgress() const;
    bool PairFirst() const;
    Vector3 CourtSize() const;
    Vector3 CourtSpot(float firstX, float firstZ, float secondX, float secondZ, bool zBySide) const;
    void MultiplayerUpdate();
    void UpdateAudio();
    void PlayFootstep();
    void SetBigHeads(bool bigHeads, bool animate);
    Routine ScaleHeadHelper(bool bigHeads);

    Subscription bigHeadsSubscription_;
    /// The SHOOT_RELEASE this player sends online, kept with room for a ball's spots.
    ShootReleasePacket shootReleaseMessage_;
};

}  // namespace cs
