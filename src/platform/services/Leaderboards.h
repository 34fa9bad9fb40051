#pragma once
// The game service's leaderboards: submit a score, open the leaderboard view, load scores.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace cs {

enum class LeaderboardTimeScope { Today = 0, Week = 1, AllTime = 2 };
enum class LeaderboardCollection {
    Public = 0,  ///< everybody's scores
    Social = 1,  ///< the player's friends and the player
};

/// One player's best score on a leaderboard.
struct LeaderboardEntry {
    std::string leaderboardId;
    std::string playerId;
    std::string displayName;
    int64_t value = 0;
};

class Leaderboards {
public:
    virtual ~Leaderboards() = default;

    /// Submits a score of the signed-in player with a tag (may be empty).
    virtual void SubmitScore(const std::string& leaderboardId, int64_t value, const std::string& tag) = 0;
    /// Opens the service's own view of the leaderboard.
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    /// Loads up to maxResults best scores, highest first; the outcome is scoresLoadedEvent or scoresFailedEvent.
    virtual void LoadScores(const std::string& leaderboardId, LeaderboardTimeScope scope,
                            LeaderboardCollection collection, int maxResults) = 0;
    virtual void Poll(double now) = 0;

    /// The entries of one load (empty when the leaderboard has none in that scope).
    Event<const std::vector<LeaderboardEntry>&> scoresLoadedEvent;
    /// A load failed: the leaderboard id and the reason.
    Event<const std::string&, const std::string&> scoresFailedEvent;
};

}  // namespace cs
