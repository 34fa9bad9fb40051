#pragma once
// The name label of a player figure; hidden when the figure is made.
#include "foundation/Script.h"
#include "platform/render/TextMesh.h"

namespace cs {

class PlayerName : public Script {
    CS_COMPONENT(PlayerName, Script)
public:
    static void Describe(Fields<PlayerName>& f);

    Ref<TextMesh> text;

    void Awake() override;
};

}  // namespace cs
