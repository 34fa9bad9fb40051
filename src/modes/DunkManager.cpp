#include "modes/DunkManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(DunkManager)

}  // namespace cs
