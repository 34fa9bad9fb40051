/*
 * Queues loads and answers them from Poll, which reads failLoads and entries only then.
 */
#include "platform/services/ScriptedLeaderboards.h"

namespace cs {

void ScriptedLeaderboards::LoadScores(const std::string& leaderboardId, LeaderboardTimeScope scope,
                                      LeaderboardCollection collection, int maxResults) {
    loads.push_back({leaderboardId, scope, collection, maxResults});
    pending_.push_back(leaderboardId);
}

void ScriptedLeaderboards::Poll(double /*now*/) {
    if (pending_.empty()) return;
    // A handler may call LoadScores, so new ids go to the next Poll, not this loop.
    auto ids = std::move(pending_);
    pending_.clear();
    for (const std::string& id : ids) {
        if (failLoads) {
            scoresFailedEvent.Raise(id, failure);
            continue;
        }
        // An unknown id succeeds with no scores.
        auto it = entries.find(id);
        scoresLoadedEvent.Raise(it != entries.end() ? it->second : std::vector<LeaderboardEntry>{});
    }
}

}  // namespace cs
