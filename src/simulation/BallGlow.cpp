/*
 * Registers the BallGlow marker component, which adds no behaviour here.
 */
#include "simulation/BallGlow.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(BallGlow)

}  // namespace cs
