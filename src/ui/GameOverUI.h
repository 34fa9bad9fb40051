#pragma once
#include "ui/UIScreen.h"

namespace cs {

/// An empty game-over screen: the base screen only.
class GameOverUI : public UIScreen {
    CS_COMPONENT(GameOverUI, UIScreen)
};

}  // namespace cs
