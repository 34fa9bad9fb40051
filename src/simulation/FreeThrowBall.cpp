/*
 * Registers a marker component that adds no behaviour of its own.
 */
#include "simulation/FreeThrowBall.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(FreeThrowBall)

}  // namespace cs
