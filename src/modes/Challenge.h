#pragma once
// One daily challenge as the challenge database describes it.
#include <string>

namespace cs {

enum class ChallengeEvent : int { Score = 0, Miss = 1 };

struct Challenge {
    std::string id;
    std::string description;
    /// The database's event column is not read: every challenge counts scores.
    ChallengeEvent targetEvent = ChallengeEvent::Score;
    std::string targetEventMetadata;
    int targetScore = 0;
    /// Seconds on the game clock; 0 or less means no time limit.
    int timeLimit = 0;
};

}  // namespace cs
