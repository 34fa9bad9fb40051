/*
 * Multiplies an object's local scale per axis once, in Awake, if platformName contains the build's
 * platform name, and then destroys the component whether or not it matched.
 */
#include "foundation/PlatformScaler.h"

#include "foundation/BuildPlatform.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"

namespace cs {

CS_REGISTER_COMPONENT(PlatformScaler)

void PlatformScaler::Describe(Fields<PlatformScaler>& f) {
    f.Add("platformName", &PlatformScaler::platformName).Add("scale", &PlatformScaler::scale);
}

void PlatformScaler::Awake() {
    if (platformName.find(kBuildPlatformName) != std::string::npos)
        transform()->SetLocalScale(Vector3::Scale(transform()->localScale(), scale));
    Destroy(this);
}

}  // namespace cs
