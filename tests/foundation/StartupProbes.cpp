/*
 * Registers the three probe components declared in the header as component types.
 */
#include "StartupProbes.h"

#include "platform/content/Register.h"

namespace cs::test {

CS_REGISTER_COMPONENT(TestManager)
CS_REGISTER_COMPONENT(SpawnCounter)
CS_REGISTER_COMPONENT(SwitchProbe)

}  // namespace cs::test
