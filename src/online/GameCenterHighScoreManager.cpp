/*
 * Registers a component that adds nothing to its singleton base.
 */
#include "online/GameCenterHighScoreManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(GameCenterHighScoreManager)

}  // namespace cs
