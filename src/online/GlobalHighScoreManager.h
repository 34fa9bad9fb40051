#pragma once
// A scene singleton of the global scores; nothing raises its event.
#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"

namespace cs {

class GlobalHighScoreManager : public SingletonScript<GlobalHighScoreManager> {
    CS_COMPONENT(GlobalHighScoreManager, SingletonScript<GlobalHighScoreManager>)
public:
    static inline Event<> scoresUpdated;
};

}  // namespace cs
