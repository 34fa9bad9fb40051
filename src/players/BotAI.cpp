/*
 * Registers the BotAI base, whose hooks do nothing unless overridden.
 */
#include "players/BotAI.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(BotAI)

}  // namespace cs
