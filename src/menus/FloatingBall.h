#pragma once
// A ball tile of the store's balls tab: the ball made for the tile and a lock icon.
#include "foundation/Script.h"

namespace cs {

class Ball;

class FloatingBall : public Script {
    CS_COMPONENT(FloatingBall, Script)
public:
    static void Describe(Fields<FloatingBall>& f);

    int ballNum = -1;
    Ref<Ball> ball;
    Ref<Transform> lockTransform;

    void Unlock();
    void EnableSpinning() {}
    void DisableSpinning() {}
};

}  // namespace cs
