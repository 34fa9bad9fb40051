/*
 * Shifts an object in world space once, in Awake, if its platformName contains the build's
 * platform name, and then destroys the component whether or not it matched.
 */
#include "foundation/PlatformOffset.h"

#include "foundation/BuildPlatform.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"

namespace cs {

CS_REGISTER_COMPONENT(PlatformOffset)

void PlatformOffset::Describe(Fields<PlatformOffset>& f) {
    f.Add("platformName", &PlatformOffset::platformName).Add("offset", &PlatformOffset::offset);
}

void PlatformOffset::Awake() {
    if (platformName.find(kBuildPlatformName) != std::string::npos)
        transform()->SetPosition(transform()->position() + offset);
    Destroy(this);
}

}  // namespace cs
