#pragma once
// A figure that watches the shooter: its head follows the main player.
#include "foundation/Script.h"
#include "platform/anim/Animator.h"

namespace cs {

class Player;

class FreeThrowBot : public Script {
    CS_COMPONENT(FreeThrowBot, Script)
public:
    Ref<Player> player;
    Ref<Animator> animator;

    void OnEnable() override;
    void Update() override;
};

}  // namespace cs
