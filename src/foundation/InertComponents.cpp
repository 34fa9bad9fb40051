/*
 * Registers component types that add no fields or behaviour of their own to Behaviour.
 */
#include "foundation/InertComponents.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(DebugCamera)
CS_REGISTER_COMPONENT(DragTransform)
CS_REGISTER_COMPONENT(NetInstantiateHack)
CS_REGISTER_COMPONENT(iCloudMigrator)
CS_REGISTER_COMPONENT(AutoLeveler)

}  // namespace cs
