/*
 * Registers a component that has no behaviour of its own.
 */
#include "presentation/AudioDisabler.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(AudioDisabler)

}  // namespace cs
