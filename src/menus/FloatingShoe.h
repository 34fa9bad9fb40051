#pragma once
// A shoes tile of the store's shoes tab: the pair (spinning while selected) and a lock icon.
#include <memory>

#include "foundation/Script.h"

namespace cs {

class Texture;

class FloatingShoe : public Script {
    CS_COMPONENT(FloatingShoe, Script)
public:
    static void Describe(Fields<FloatingShoe>& f);

    int shoeNum = -1;
    Ref<Transform> lockTransform;
    Ref<Transform> shoesTransform;

    /// Every renderer under shoesTransform gets the texture.
    void SetShoeTexture(const std::shared_ptr<Texture>& texture);
    void Unlock();
    void EnableSpinning();
    void DisableSpinning();
};

}  // namespace cs
