#pragma once
// A scene singleton the scenes may carry; it holds nothing and does nothing.
#include "foundation/SingletonScript.h"

namespace cs {

class GameCenterHighScoreManager : public SingletonScript<GameCenterHighScoreManager> {
    CS_COMPONENT(GameCenterHighScoreManager, SingletonScript<GameCenterHighScoreManager>)
};

}  // namespace cs
