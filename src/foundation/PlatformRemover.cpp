/*
 * Decides in Awake whether an object stays: a false useOnAndroid destroys the whole object, and a
 * true one destroys only this component, leaving the rest in place.
 */
#include "foundation/PlatformRemover.h"

#include "platform/content/Register.h"
#include "platform/core/Engine.h"

namespace cs {

CS_REGISTER_COMPONENT(PlatformRemover)

void PlatformRemover::Describe(Fields<PlatformRemover>& f) {
    f.Add("useOnIPhone", &PlatformRemover::useOnIPhone)
        .Add("useOnAndroid", &PlatformRemover::useOnAndroid)
        .Add("useOnKindle", &PlatformRemover::useOnKindle)
        .Add("useOnWeb", &PlatformRemover::useOnWeb)
        .Add("useOnMac", &PlatformRemover::useOnMac);
}

void PlatformRemover::Awake() {
    if (!useOnAndroid)
        Destroy(gameObject());
    else
        Destroy(this);
}

}  // namespace cs
