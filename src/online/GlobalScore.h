#pragma once
#include <string>

namespace cs {

/// One score of the global board.
struct GlobalScore {
    GlobalScore(std::string playerAlias, std::string id, int value, std::string data)
        : alias(std::move(playerAlias)), playerId(std::move(id)), score(value), metadata(std::move(data)) {}

    std::string alias;
    std::string playerId;
    int score = 0;
    std::string metadata;
};

}  // namespace cs
