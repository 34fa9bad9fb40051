#pragma once
// Keeps a list of the touches on the screen; nothing reads it.
#include <vector>

#include "foundation/Script.h"

namespace cs {

class FingerManager : public Script {
    CS_COMPONENT(FingerManager, Script)
public:
    struct Finger2 {
        int fingerId = 0;
        Vector3 startPos, position;
        float timer = 0.0f;
    };
    std::vector<Finger2> fingers;

    void Awake() override { fingers.reserve(10); }
    void Update() override;
};

}  // namespace cs
