#pragma once
// A button on the same object sends "ButtonPressed" here.
#include "foundation/Script.h"

namespace cs {

class GameLinkButton : public Script {
    CS_COMPONENT(GameLinkButton, Script)
public:
    static void Messages(MessageMap<GameLinkButton>& m);

    /// Opens the store page of Quennet and reports it.
    void ButtonPressed();
};

}  // namespace cs
