#include "menus/CurrencyManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(CurrencyManager)

}  // namespace cs
