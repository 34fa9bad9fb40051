#include "menus/TitleManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(TitleManager)

}  // namespace cs
