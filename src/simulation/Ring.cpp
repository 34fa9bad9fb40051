/*
 * Scoring destroys the whole game object, not just this component.
 */
#include "simulation/Ring.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(Ring)

void Ring::Score() { Destroy(gameObject()); }

}  // namespace cs
