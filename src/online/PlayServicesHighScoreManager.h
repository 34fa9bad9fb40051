#pragma once
// The friends' scores of the game service's leaderboards, one sorted list per leaderboard.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/core/Event.h"
#include "platform/services/Leaderboards.h"

namespace cs {

class PlayServicesHighScoreManager : public SingletonScript<PlayServicesHighScoreManager> {
    CS_COMPONENT(PlayServicesHighScoreManager, SingletonScript<PlayServicesHighScoreManager>)
public:
    /// Every requested leaderboard has delivered.
    static inline Event<> scoresUpdated;

    /// Entries of other players, in arrival order.
    std::map<std::string, std::vector<LeaderboardEntry>> friendlyLeaderboardsDict;
    /// The local player's own entry.
    std::map<std::string, LeaderboardEntry> playerScoreDict;
    std::map<std::string, std::vector<LeaderboardEntry>> globalLeaderboardsDict;
    /// Requested and not yet delivered; -1 before the first request.
    int retrievingScoreboards = -1;

    void OnEnable() override;
    void OnDisable() override;

    /// Loads the friends' all-time scores of these leaderboards once the player is signed in.
    void UpdateScores(const std::vector<std::string>& ids);
    /// The friends' entries and the player's, best first; maxCount -1 keeps all.
    std::vector<LeaderboardEntry> AllScorers(const std::string& leaderboardId, int maxCount) const;
    static std::vector<LeaderboardEntry> ScortedScores(const std::vector<LeaderboardEntry>& friends,
                                                       const std::optional<LeaderboardEntry>& player,
                                                       bool includePlayer, int maxCount);
    static std::string Alias();
    static std::string PlayerId();

    void loadScoresSucceededEvent(const std::vector<LeaderboardEntry>& entries);
    void loadScoresFailed(const std::string& id, const std::string& reason);

private:
    Routine UpdateScoresHelper(std::vector<std::string> ids);
    Subscription loaded_, failed_;
};

}  // namespace cs
