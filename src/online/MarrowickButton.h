#pragma once
// A button on the same object sends "ButtonPressed" here.
#include "foundation/Script.h"

namespace cs {

class MarrowickButton : public Script {
    CS_COMPONENT(MarrowickButton, Script)
public:
    static void Messages(MessageMap<MarrowickButton>& m);

    /// Opens the store page of Marrowick and reports it.
    void ButtonPressed();
};

}  // namespace cs
