#pragma once
// On each stand player: a random taunt now and then, except on the balls category.
#include "foundation/Script.h"

namespace cs {

class Player;

class StorePlayer : public Script {
    CS_COMPONENT(StorePlayer, Script)
public:
    Ref<Player> player;

    void OnEnable() override;
    void Start() override;

private:
    Routine TauntHelper();

    bool started_ = false;
};

}  // namespace cs
