#pragma once
// Returns its ball to the pool shortly after its first landing or basket.
#include "foundation/Script.h"

namespace cs {

class Ball;

class OneShotBall : public Script {
    CS_COMPONENT(OneShotBall, Script)
public:
    static void Messages(MessageMap<OneShotBall>& m);

    bool hasBeenScored = false;
    bool hasHitGround = false;
    float timer = 0.0f;
    float timeToDeath = 0.0f;

    void Reset();
    /// A ball handed out again starts over: not pickable, no landing or basket yet.
    void OnSpawned();

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(Collider* other) override;

private:
    Ref<Ball> ball;
};

}  // namespace cs
