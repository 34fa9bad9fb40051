#pragma once
// The five-match series. Only what a roster reads exists so far: the opponents and the next one.
#include <vector>

#include "foundation/SingletonScript.h"

namespace cs {

class TeamMatchManager : public SingletonScript<TeamMatchManager> {
    CS_COMPONENT(TeamMatchManager, SingletonScript<TeamMatchManager>)
public:
    static void Describe(Fields<TeamMatchManager>& f);

    /// A team to face in every match; -1 none.
    int debugForceTeam = -1;
    /// The opponents of matches 1 to 5.
    std::vector<int> opponentsList;
    /// Per match: 0 not played, 1 won, -1 lost.
    std::vector<int> recordList;

    /// The team of the first match not played yet; -1 once every match is played.
    int NextOpponent() const;
};

}  // namespace cs
