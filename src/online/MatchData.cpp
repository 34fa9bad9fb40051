/*
 * Serialises a match record to compact JSON text and returns its characters as bytes, keeping the
 * turns in their stored order.
 */
#include "online/MatchData.h"

#include <nlohmann/json.hpp>

namespace cs {

std::vector<uint8_t> MatchData::ToBytes() const {
    nlohmann::json record{{"gameType", static_cast<int>(gameType)}, {"playerCount", playerCount},
                          {"turns", nlohmann::json::array()}};
    for (const MatchTurn& t : turns) record["turns"].push_back({{"playerIdentifier", t.playerIdentifier}, {"score", t.score}});
    // dump throws when a turn's text is not valid UTF-8.
    const std::string text = record.dump();
    std::vector<uint8_t> bytes;
    bytes.reserve(256);
    bytes.assign(text.begin(), text.end());
    return bytes;
}

}  // namespace cs
