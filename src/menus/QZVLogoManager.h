#pragma once
// The opening scene of the maker's logo: the emblem drops in with a sound, the scene holds 4 s or
// until a touch, fades to black and loads the title scene "Hangar".
#include <memory>

#include "foundation/Script.h"
#include "platform/audio/AudioClip.h"

namespace cs {

class QZVLogoManager : public Script {
    CS_COMPONENT(QZVLogoManager, Script)
public:
    static void Describe(Fields<QZVLogoManager>& f);

    /// The logo's emblem, a renderer that drops into place.
    Ref<Transform> carvelTransform;
    std::shared_ptr<AudioClip> logoClip;
    /// True during the 4 s logo time.
    bool animating = false;

    void Start() override;

private:
    Routine StartHelper();
    Routine AnimateHelper();
    Routine AnimateLogoIn();
};

}  // namespace cs
