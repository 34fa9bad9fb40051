#include "ui/FlyingTextManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(FlyingTextManager)

FlyingText* FlyingTextManager::CreateCoinText(const Vector3&, int) { return nullptr; }

}  // namespace cs
