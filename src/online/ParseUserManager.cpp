/*
 * Registers the component with the content system and adds no behaviour.
 */
#include "online/ParseUserManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(ParseUserManager)

}  // namespace cs
