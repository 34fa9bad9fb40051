/*
 * Turns a fault into a callback that spawns an object to run it.
 */
#include "support/PlantedFault.h"

#include "platform/content/Register.h"

namespace cs::test {

CS_REGISTER_COMPONENT(PlantedFault)

std::function<void()> EveryFrame(std::function<void()> fault) {
    // Captured by copy, since the callback outlives this call; each run plants another object.
    return [fault] { GameObject::Create("Planted Fault")->AddComponent<PlantedFault>()->everyFrame = fault; };
}

}  // namespace cs::test
