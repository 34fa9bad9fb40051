#include "presentation/GameCamera.h"

#include "platform/content/Register.h"
#include "platform/physics/Collider.h"

namespace cs {

CS_REGISTER_COMPONENT(GameCamera)

void GameCamera::Describe(Fields<GameCamera>& f) { f.Add("inputBlocker", &GameCamera::inputBlocker); }

}  // namespace cs
