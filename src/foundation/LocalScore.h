#pragma once
#include <string>

namespace cs {

/// One entry of the local high-score table.
struct LocalScore {
    std::string name;
    int score = 0;
    std::string metadata;

    LocalScore() = default;
    LocalScore(std::string name_, int score_, std::string metadata_)
        : name(std::move(name_)), score(score_), metadata(std::move(metadata_)) {}
    bool operator==(const LocalScore&) const = default;
};

}  // namespace cs
