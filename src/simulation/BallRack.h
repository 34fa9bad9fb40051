#pragma once
// A rack of parked balls in ordered slots: it drops in when filled and hands its first ball to a
// player who walks into it (online, the taking is sent to the peer).
#include <memory>
#include <vector>

#include "foundation/Script.h"
#include "platform/audio/AudioClip.h"

namespace cs {

class Ball;
class Player;

class BallRack : public Script {
    CS_COMPONENT(BallRack, Script)
public:
    static void Describe(Fields<BallRack>& f);

    /// Parent whose children are the slots.
    Ref<Transform> balls;
    Ref<GameObject> shadowTransform;
    std::vector<std::shared_ptr<AudioClip>> fillClips;
    /// Refill the rack 2 s after it empties.
    bool autoRefill = false;

    /// Fills with count balls of the selected ball (-1: every slot).
    void Fill(int count);
    /// Clears, then fills up to count slots with balls of that id, and drops in.
    void FillWithBall(int count, int ballID);
    /// Returns the rack's balls to the pool.
    void Clear();
    /// Hands the first ball to the player (unless the rack is empty, reserved for another player or the
    /// missions screen is up).
    void GiveBall(Player* p);
    /// Reserves the rack for one player (none: anyone).
    void SetOwner(Player* p);
    Player* Owner() const;
    bool AutoRefill() const { return autoRefill; }
    void SetAutoRefill(bool v) { autoRefill = v; }
    /// Lists the ball slots in name order, with room for a ball riding each in and for the rack's
    /// balls. The court's racks list theirs at load, so a game's first waking of one makes nothing.
    void GatherSlots();
    int MaxBalls() const { return static_cast<int>(ballTransformList.size()); }
    int VisibleBalls() const { return static_cast<int>(ballList.size()); }
    /// The rack's ball nearest the position, or none when empty.
    Ball* FindClosestBall(const Vector3& position) const;
    const std::vector<Ref<Ball>>& BallList() const { return ballList; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnTriggerStay(Collider* other) override;

private:
    Routine DropInHelper();
    Routine WobbleHelper();
    Routine RefillHelper();
    void SendGrab(const Player* p) const;

    Ref<Player> owner;
    std::vector<Ref<Transform>> ballTransformList;
    std::vector<Ref<Ball>> ballList;
    /// Where the rack stands at rest; every drop-in starts from here.
    Vector3 restPosition;
    Quaternion restRotation;
};

}  // namespace cs
