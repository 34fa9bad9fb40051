#pragma once
// Makes a ring blink: every 3 seconds its collider goes off and it greys for 2 seconds.
#include "foundation/Script.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Renderer.h"

namespace cs {

class HotspotFlasher : public Script {
    CS_COMPONENT(HotspotFlasher, Script)
public:
    static void Describe(Fields<HotspotFlasher>& f);

    Ref<CapsuleCollider> col;
    Ref<Renderer> rend;

    void Start() override;

private:
    Routine FlashHelper();
    void Set(bool on, const Color& c);
};

}  // namespace cs
