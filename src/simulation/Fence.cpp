/*
 * A marker component that destroys itself on start.
 */
#include "simulation/Fence.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(Fence)

void Fence::Start() { Destroy(this); }

}  // namespace cs
