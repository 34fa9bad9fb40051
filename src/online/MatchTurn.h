#pragma once
#include <string>

namespace cs {

/// One turn of a turn-based match record.
struct MatchTurn {
    MatchTurn(std::string player, std::string turnScore) : playerIdentifier(std::move(player)), score(std::move(turnScore)) {}

    std::string playerIdentifier;
    std::string score;
};

}  // namespace cs
