#include "presentation/GameCamera.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(GameCamera)

}  // namespace cs
