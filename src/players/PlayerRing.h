#pragma once
// The ring under a player: kept on the floor after every frame.
#include "foundation/Script.h"
#include "platform/render/Renderer.h"

namespace cs {

class PlayerRing : public Script {
    CS_COMPONENT(PlayerRing, Script)
public:
    static void Describe(Fields<PlayerRing>& f);

    Ref<Renderer> rend;

    void LateUpdate() override;
    void SetPower(float) {}
};

}  // namespace cs
