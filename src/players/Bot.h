#pragma once
// The computer brain of a player. Only the hosting exists so far: rosters attach it to their bots.
#include "foundation/Script.h"

namespace cs {

class Player;

class Bot : public Script {
    CS_COMPONENT(Bot, Script)
public:
    Ref<Player> player;

    void Awake() override;
    Player* GetPlayer() const;
};

}  // namespace cs
