#pragma once
// A scene singleton the scenes may carry; it holds nothing and does nothing.
#include "foundation/SingletonScript.h"

namespace cs {

class TurnBasedMultiplayerManager : public SingletonScript<TurnBasedMultiplayerManager> {
    CS_COMPONENT(TurnBasedMultiplayerManager, SingletonScript<TurnBasedMultiplayerManager>)
};

}  // namespace cs
