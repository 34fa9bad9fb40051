#pragma once
// A player figure used as scenery: greyed, still and gone at low quality.
#include "foundation/Script.h"

namespace cs {

class Player;

class BackgroundPlayer : public Script {
    CS_COMPONENT(BackgroundPlayer, Script)
public:
    Ref<Player> player;

    void OnEnable() override;
    void Start() override;
};

}  // namespace cs
