/*
 * Registers LaunchProbe once, outside its header, as a component type.
 */
#include "LaunchProbe.h"

namespace cs::test {
CS_REGISTER_COMPONENT(LaunchProbe)
}
