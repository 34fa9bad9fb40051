/*
 * Registers the component type and adds no behaviour of its own.
 */
#include "online/TurnBasedMultiplayerManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(TurnBasedMultiplayerManager)

}  // namespace cs
