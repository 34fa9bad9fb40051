#include "modes/MissionManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(MissionManager)

}  // namespace cs
