#pragma once
// Keeps a player's face alive: random blinks and a cycle between a resting face and short tired or
// angry spells.
#include "foundation/Script.h"
#include "platform/core/Random.h"

namespace cs {

class Player;

class PlayerFace : public Script {
    CS_COMPONENT(PlayerFace, Script)
public:
    static void Describe(Fields<PlayerFace>& f);

    Ref<Player> player;

    void OnEnable() override;
    void Start() override;
    /// Shows the angry face for a moment, then restarts the cycle.
    void BeAngry();

private:
    /// Face 0, then the expression cycle and the blinks (only above quality level 1).
    void Begin();
    Routine IdleHelper();
    Routine TiredHelper();
    Routine AngryHelper();
    Routine BlinkHelper();
    Routine BeAngryHelper();
    void SetFace(int face);
    /// Draws from the face's own stream, so that faces never shift the game's seeded draws.
    float Draw(float a, float b);
    int Draw(int a, int b);

    Random::State stream;
    bool started_ = false;
};

}  // namespace cs
