/*
 * Registers the component and names its two references so that content can fill them by field
 * name.
 */
#include "players/PlayerDescriptor.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerDescriptor)

void PlayerDescriptor::Describe(Fields<PlayerDescriptor>& f) {
    f.Add("ballTransform", &PlayerDescriptor::ballTransform).Add("ballRenderer", &PlayerDescriptor::ballRenderer);
}

}  // namespace cs
