/*
 * Registers the store tabs' shared base screen as a component type.
 */
#include "menus/StoreScreen.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(StoreScreen)

}  // namespace cs
