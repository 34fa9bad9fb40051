#pragma once
// A scene for trying the reward window by itself: the coin counter, then one reward window after
// another for as long as the scene runs.
#include "foundation/Script.h"

namespace cs {

class UIWorkshop : public Script {
    CS_COMPONENT(UIWorkshop, Script)
public:
    void Start() override;

private:
    Routine StartHelper();
};

}  // namespace cs
