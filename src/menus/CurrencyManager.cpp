#include "menus/CurrencyManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(CurrencyManager)

void CurrencyManager::Describe(Fields<CurrencyManager>& f) { f.Add("defaultAmount", &CurrencyManager::defaultAmount); }

}  // namespace cs
