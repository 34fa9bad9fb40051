/*
 * Registers the component whose class carries the static scoresUpdated event.
 */
#include "online/GlobalHighScoreManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(GlobalHighScoreManager)

}  // namespace cs
