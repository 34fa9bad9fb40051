/*
 * Registers a component that carries no data or behaviour of its own.
 */
#include "presentation/DontCombineThisGameObject.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(DontCombineThisGameObject)

}  // namespace cs
