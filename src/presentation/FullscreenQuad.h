#pragma once
#include "foundation/SingletonScript.h"

namespace cs {

/// Sizes its quad to the width of the interface camera's view, always in a 1.775 : 1 shape: wider
/// screens overflow its height, narrower ones leave bands.
class FullscreenQuad : public SingletonScript<FullscreenQuad> {
    CS_COMPONENT(FullscreenQuad, SingletonScript<FullscreenQuad>)
public:
    void Awake() override;
};

}  // namespace cs
