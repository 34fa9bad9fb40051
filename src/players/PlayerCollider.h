#pragma once
// Marks a collider as part of a player.
#include "foundation/Script.h"

namespace cs {

class PlayerCollider : public Script {
    CS_COMPONENT(PlayerCollider, Script)
};

}  // namespace cs
