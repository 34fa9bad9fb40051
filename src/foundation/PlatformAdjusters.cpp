/*
 * Applies one-time platform adjustments as objects are created. PlatformOffset and PlatformScaler
 * compare their content string with the build's platform name, while PlatformRemover goes by a
 * flag. The work is done in Awake, after which the component, or the whole object, is destroyed.
 */
#include "foundation/BuildPlatform.h"
#include "foundation/PlatformOffset.h"
#include "foundation/PlatformRemover.h"
#include "foundation/PlatformScaler.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"

namespace cs {

CS_REGISTER_COMPONENT(PlatformOffset)
CS_REGISTER_COMPONENT(PlatformScaler)
CS_REGISTER_COMPONENT(PlatformRemover)

void PlatformOffset::Describe(Fields<PlatformOffset>& f) {
    f.Add("platformName", &PlatformOffset::platformName).Add("offset", &PlatformOffset::offset);
}

void PlatformOffset::Awake() {
    // Looks for the build's name inside platformName, so one string can list several platforms.
    if (platformName.find(kBuildPlatformName) != std::string::npos)
        transform()->SetPosition(transform()->position() + offset);
    // Outside the condition, so the component goes away on other platforms too.
    Destroy(this);
}

void PlatformScaler::Describe(Fields<PlatformScaler>& f) {
    f.Add("platformName", &PlatformScaler::platformName).Add("scale", &PlatformScaler::scale);
}

void PlatformScaler::Awake() {
    if (platformName.find(kBuildPlatformName) != std::string::npos)
        transform()->SetLocalScale(Vector3::Scale(transform()->localScale(), scale));
    Destroy(this);
}

void PlatformRemover::Describe(Fields<PlatformRemover>& f) {
    f.Add("useOnIPhone", &PlatformRemover::useOnIPhone)
        .Add("useOnAndroid", &PlatformRemover::useOnAndroid)
        .Add("useOnKindle", &PlatformRemover::useOnKindle)
        .Add("useOnWeb", &PlatformRemover::useOnWeb)
        .Add("useOnMac", &PlatformRemover::useOnMac);
}

void PlatformRemover::Awake() {
    // Only useOnAndroid decides here; when it is true the object stays and just this component
    // goes.
    if (!useOnAndroid)
        Destroy(gameObject());
    else
        Destroy(this);
}

}  // namespace cs
