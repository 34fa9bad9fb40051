#pragma once
// A ball held by a title or store character: it follows its owner's hand after every frame and
// keeps its shadow on the floor.
#include "foundation/Script.h"

namespace cs {

class Ball;

class TitleBall : public Script {
    CS_COMPONENT(TitleBall, Script)
public:
    Ref<cs::Ball> ball;
    bool delayVisibility = false;

    void Awake() override;
    void LateUpdate() override;
    /// The ball keeps its pose for two frames.
    void DelayVisibilty();

private:
    Routine DelayHelper();
};

}  // namespace cs
