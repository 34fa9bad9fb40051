#pragma once
// A turn-based match record; nothing in the game makes one.
#include <cstdint>
#include <vector>

#include "modes/GameType.h"
#include "online/MatchTurn.h"

namespace cs {

struct MatchData {
    GameType gameType = GameType::Arcade;
    int playerCount = 2;
    std::vector<MatchTurn> turns;

    /// The record as bytes (JSON text of its fields).
    std::vector<uint8_t> ToBytes() const;
};

}  // namespace cs
