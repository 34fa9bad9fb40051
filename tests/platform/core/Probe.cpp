/*
 * Registers Probe in one source file, since several tests include its header.
 */
#include "Probe.h"

namespace cs::test {
CS_REGISTER_COMPONENT(Probe)
}
