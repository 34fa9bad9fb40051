#pragma once
// A button on the same object sends "ButtonPressed" here.
#include "foundation/Script.h"

namespace cs {

class RateUsButton : public Script {
    CS_COMPONENT(RateUsButton, Script)
public:
    static void Messages(MessageMap<RateUsButton>& m);

    /// Opens this game's page in the application store.
    void ButtonPressed();
};

}  // namespace cs
