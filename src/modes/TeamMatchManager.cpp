#include "modes/TeamMatchManager.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(TeamMatchManager)

void TeamMatchManager::Describe(Fields<TeamMatchManager>& f) {
    f.Add("debugForceTeam", &TeamMatchManager::debugForceTeam)
        .Add("opponentsList", &TeamMatchManager::opponentsList)
        .Add("recordList", &TeamMatchManager::recordList);
}

int TeamMatchManager::NextOpponent() const {
    if (debugForceTeam != -1) return debugForceTeam;
    for (size_t i = 0; i < opponentsList.size(); ++i)
        if (i >= recordList.size() || recordList[i] == 0) return opponentsList[i];
    return -1;
}

}  // namespace cs
