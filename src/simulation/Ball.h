#pragma once
// One pooled basketball: its state machine, owner, the decided outcome of the current shot, its
// flight, its physics upkeep, passes and the jump ball, and its effects (flames, trail, shadow, glow).
#include <array>
#include <memory>
#include <vector>

#include "foundation/Rangef.h"
#include "foundation/Script.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "simulation/ShotType.h"

namespace cs {

class Basket;
class Player;
class ShootoutBall;
class TimedTrailRenderer;

class Ball : public Script {
    CS_COMPONENT(Ball, Script)
public:
    enum class State : int {
        Free = 0,      ///< loose on the court, dynamic physics
        Holding = 1,   ///< held by its owner, kinematic, placed in the owner's hand after every frame
        Shooting = 2,  ///< a shot is in flight; the shooter stays the owner
        Passing = 3,   ///< flying from the owner to the owner's teammate
        Dying = 4,     ///< on its way back into the pool; cannot be taken or followed
    };

    static void Describe(Fields<Ball>& f);
    static void Messages(MessageMap<Ball>& m);

    /// Layers the ball uses.
    static constexpr int kBallLayer = 9, kPlayerLayer = 8, kFloorLayer = 10, kBasketLayer = 12;
    /// Gravity factor of a shot in flight (the arc assumes it).
    static constexpr float shootGravityMultiplier = 1.8f;
    /// Share of the way from the aim's slope to straight up that a shot's launch angle takes.
    static inline const Rangef shootAngleRange{0.55f, 0.6f};

    // Content.
    int id = 1000;
    Ref<GameObject> shadowTransform;
    std::vector<Ref<ParticleSystem>> particleEmitters;
    Ref<TimedTrailRenderer> trailRenderer;
    Ref<Renderer> mainRenderer;
    Ref<Renderer> outlineShadowRenderer;
    Ref<GameObject> outerGlowTransform;
    std::vector<std::shared_ptr<AudioClip>> bounceClips;
    bool canPickUp = true;
    /// Impact speeds that map to collision-sound volume.
    Rangef collisionSoundRamp{2.0f, 20.0f};

    // Queries.
    bool CanPickUp() const { return canPickUp; }
    void SetCanPickUp(bool v) { canPickUp = v; }
    Player* Owner() const;
    State GetState() const { return state; }
    int ShotWorth() const { return shotWorth; }
    cs::ShotType GetShotType() const { return shotType; }
    bool ShotWillScore() const { return shotWillScore; }
    Basket* TargetBasket() const;
    bool RecievedPass() const { return recievedPass; }
    bool WillHitBackboard() const { return willHitBackboard; }
    SphereCollider* TriggerCollider() const { return triggerCollider.get(); }
    SphereCollider* MainCollider() const { return mainCollider.get(); }
    Rigidbody* rigidbody() const { return rb.get(); }
    ShootoutBall* GetShootoutBall() const;
    bool CanSteal() const;
    bool TeamHasBall(int team) const;
    bool PlayerHasBall(const Player* p) const;
    bool IsShooting() const { return state == State::Shooting; }
    bool IsPassing() const { return state == State::Passing; }

    // Ownership and life.
    /// Gives the ball to a player (not while dying).
    void Follow(Player* o);
    /// Releases the ball onto the court.
    void Free();
    /// Parks the ball in a rack slot.
    void PutOnRack();
    /// Takes a parked ball into a player's hand.
    void GrabFromRack(Player* p);
    /// Sends the ball back into the pool after a delay.
    void Die(float seconds);
    void Blaze();
    void UnBlaze(float delay);
    void StopTrail();
    void DestroyTrail();
    /// Skips one frame of hand placement.
    void DelayVisibilty();
    void Flash() {}

    // Shots.
    /// Jump shot by the holder at his target basket; percentOff does not change the flight.
    void Shoot(bool willScore, float percentOff);
    /// Machine shot at a basket, without a shooter.
    void Shoot(Basket* targetBasket, bool willScore, float percentOff);
    void GetShotWorth();
    void SetShotWillScore(bool willScore) { shotWillScore = willScore; }
    void Dunk();
    void Score(Basket* basket, int points, cs::ShotType type);
    void Miss(Basket* basket, cs::ShotType type);
    void DunkMiss(Basket* basket, float direction);
    void Stolen();
    void Block();
    /// Launch velocity of a lob from start to target (kept for the arc-shot tools).
    static Vector3 ShootForce(const Vector3& start, const Vector3& target);
    /// Launch velocity of the shot arc from p0 to the aim point t, for an angle share r of shootAngleRange.
    static Vector3 ArcVelocity(const Vector3& p0, const Vector3& t, float r);

    // Passes and the jump ball.
    bool CanPass() const;
    void Pass();
    void PrepareForArcadeGame();
    void ThrowUpInArcadeGame();
    void FlyTowardsPlayer(Player* p);
    void ThrowUp(float speed);
    static int GetClosestRaycastHit(const RaycastHit* hits, int count);

    // Pool messages.
    void OnSpawned();
    /// Switches this ball's colliders back on with the player's character collider.
    void CollideWithPlayer(Player* p);
    void OnDespawned();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(Collider* other) override;

private:
    void SetHandlers(bool on) { SetEnabled(on); }
    void SetColliders(bool on);
    void SetPhysics(bool dynamic, bool detect);
    void HoldingStep();
    void PassStep();
    void RecoverBelowGround();
    void UpdateShadow();
    void PlayAt(const std::vector<std::shared_ptr<AudioClip>>& clips, float volume, float pitchMin, float pitchMax);
    void KnockLoose(float up, float down, const std::shared_ptr<AudioClip>& clip);
    void RestartGrabDelay();
    void TrailEmit(bool on);
    void TrailClear();
    void TrailShown(bool on);
    Routine DieHelper(float seconds);
    Routine UnBlazeHelper(float delay);
    Routine DelayVisibilityHelper();
    Routine ShootHelper(Ref<Basket> basket, bool willScore);
    Routine MissHelper(Ref<Basket> basket);
    Routine DunkMissHelper(Ref<Basket> basket);
    Routine DelayPlayersGrabbingBall();
    Routine FlyTowardsPlayerHelper(Ref<Player> p);
    Routine FlashHelper();

    // Run time.
    Ref<ShootoutBall> shootoutBall;
    Ref<Player> owner;
    State state = State::Free;
    int shotWorth = 0;
    cs::ShotType shotType = cs::ShotType::Jump;
    bool shotWillScore = false;
    Ref<Basket> shotBasket;
    float lastAnimationTime = 0.0f;
    float passTime = 0.0f;
    float passTimeOfImpact = 0.55f;
    bool recievedPass = false;
    Vector3 passStartPos, passTargetPos;
    Ref<SphereCollider> triggerCollider;
    Ref<SphereCollider> mainCollider;
    bool willHitBackboard = false;
    AnimationCurve passHeightCurve;
    Ref<Rigidbody> rb;
    Ref<Renderer> shadowRenderer;
    Ref<Renderer> outerGlowRenderer;
    Color darkShadow{0, 0, 0, 0.15f};
    Color lightShadow{0, 0, 0, 0.23f};
    std::array<RaycastHit, 2> raycastHits;
    bool delayVisibility = false;
    float secondsSinceLastBounce = 0.0f;
};

}  // namespace cs
