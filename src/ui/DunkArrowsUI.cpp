/*
 * Registers the dunk arrows; their behaviour comes from UIScreen.
 */
#include "ui/DunkArrowsUI.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(DunkArrowsUI)

}  // namespace cs
