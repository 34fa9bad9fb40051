/*
 * Registers the marker component, which adds no behaviour of its own.
 */
#include "players/PlayerCollider.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerCollider)

}  // namespace cs
