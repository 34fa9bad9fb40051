#include "menus/Boombox.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(Boombox)

}  // namespace cs
