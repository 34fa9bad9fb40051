#pragma once
// A character a scene shows as a still figure: its shadow sits low and it stands in the plain idle.
#include "foundation/Script.h"

namespace cs {

class Player;

class EndGamePlayer : public Script {
    CS_COMPONENT(EndGamePlayer, Script)
public:
    Ref<Player> player;

    void Awake() override;
};

}  // namespace cs
