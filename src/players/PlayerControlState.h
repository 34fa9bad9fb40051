#pragma once
// An older target controller for a player that nothing uses: it walks the player to a point, an
// object or a ball and calls back on arrival.
#include <functional>

#include "foundation/Script.h"

namespace cs {

class Ball;
class Player;

class PlayerControlState : public Script {
    CS_COMPONENT(PlayerControlState, Script)
public:
    enum class ControlState : int { Free = 0, Locked = 1, NetworkLocked = 2 };
    using Callback = std::function<void(PlayerControlState*)>;

    ControlState controlState = ControlState::Free;
    float forcedToPointSpeedMult = 1.0f;
    Vector3 targetPos = {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Ref<GameObject> targetObj;
    Ref<Ball> targetBall;
    Callback arrivedAtTargetCallback;
    Ref<Player> player;

    void Start() override;
    void SetControlState(ControlState s);
    void SetTarget(GameObject* obj, Vector3 point, Callback callback);
    void SetTarget(Ball* b);
    void ClearTargets();
    void SetMovementSpeed(float speed) { forcedToPointSpeedMult = speed; }
    bool HasTarget() const;
    bool AtTarget() const;
    void MoveToTargets();

private:
    bool HasPoint() const { return targetPos.x != Mathf::Infinity; }
    Vector3 TargetFloorPoint() const;
};

}  // namespace cs
