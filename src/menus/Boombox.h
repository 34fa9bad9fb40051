#pragma once
// The boombox prop, kept in the title character's right hand after every frame.
#include <vector>

#include "foundation/SingletonScript.h"

namespace cs {

class ParticleSystem;

class Boombox : public SingletonScript<Boombox> {
    CS_COMPONENT(Boombox, SingletonScript<Boombox>)
public:
    static void Describe(Fields<Boombox>& f);
    static void Messages(MessageMap<Boombox>& m);

    std::vector<Ref<ParticleSystem>> particleSystems;
    Ref<Transform> shadowTransform;
    /// A spinner on the prop.
    Ref<Component> rotator;

    void LateUpdate() override;
    /// A button may name it; it does nothing.
    void Pressed() {}

    /// Bounces the prop on its starting spot every half second (nothing starts it).
    Routine BounceHelper();
    /// Two particles from each system every half second (nothing starts it).
    Routine ParticleHelper();
};

}  // namespace cs
