#pragma once
// The accessory catalogue's host; it holds nothing yet.
#include "foundation/Script.h"

namespace cs {

class AccessoryManager : public Script {
    CS_COMPONENT(AccessoryManager, Script)
public:
    static AccessoryManager* instance();
    static inline Ref<AccessoryManager> cached;
    void OnDisable() override;
};

}  // namespace cs
