/*
 * Only registers the component; its behaviour all comes from UIScreen.
 */
#include "ui/GameOverUI.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(GameOverUI)

}  // namespace cs
