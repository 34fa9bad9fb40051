#pragma once
// The mission bookkeeping. Here: whether the game completed its mission (never in this game).
#include "foundation/SingletonScript.h"

namespace cs {

class MissionManager : public SingletonScript<MissionManager> {
    CS_COMPONENT(MissionManager, SingletonScript<MissionManager>)
public:
    bool completedMission = false;

    bool CompletedMission() const { return completedMission; }
};

}  // namespace cs
