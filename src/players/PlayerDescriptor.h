#pragma once
// A ball node and renderer a player figure carries for content; nothing reads them.
#include "foundation/Script.h"
#include "platform/render/Renderer.h"

namespace cs {

class PlayerDescriptor : public Script {
    CS_COMPONENT(PlayerDescriptor, Script)
public:
    static void Describe(Fields<PlayerDescriptor>& f);

    Ref<Transform> ballTransform;
    Ref<Renderer> ballRenderer;
};

}  // namespace cs
