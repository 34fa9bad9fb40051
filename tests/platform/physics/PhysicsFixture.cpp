/*
 * Registers the recorder component once, outside the header that tests include.
 */
#include "PhysicsFixture.h"

namespace cs::test {
CS_REGISTER_COMPONENT(ContactRecorder)
}
