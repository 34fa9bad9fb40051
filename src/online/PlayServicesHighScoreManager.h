#pragma once
// Friends' all-time scores from the game service, one sorted list per leaderboard for the Hotspots
// scoreboard.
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
    using Entries = std::vector<LeaderboardEntry>;

    /// Raised when every requested leaderboard has delivered.
    static inline Event<> scoresUpdated;

    /// Other players' entries per leaderboard id, as the last load of that leaderboard delivered them.
    std::map<std::string, Entries> friendlyLeaderboardsDict;
    /// The local player's own entry per leaderboard id.
    std::map<std::string, LeaderboardEntry> playerScoreDict;
    /// Made empty per leaderboard id; nothing fills it.
    std::map<std::string, Entries> globalLeaderboardsDict;
    /// Leaderboards requested and not yet delivered; -1 before the first request.
    int retrievingScoreboards = -1;

    void OnEnable() override;
    void OnDisable() override;

    /// Requests the friends' scores of each leaderboard once the player is signed in.
    void UpdateScores(const std::vector<std::string>& leaderboardIds);
    /// Friends and the player on that leaderboard, highest first, at most maxCount (-1: all).
    Entries AllScorers(const std::string& leaderboardId, int maxCount) const;
    /// Friends without the player and without repeats (the first of a player counts), plus the player,
    /// highest first, cut to maxCount (-1: all); with includePlayer a cut player takes the last place.
    Entries ScortedScores(const Entries& friends, const std::optional<LeaderboardEntry>& player, bool includePlayer,
                          int maxCount) const;
    /// The local player's display name, or empty.
    std::string Alias() const;
    /// The local player's id, or empty.
    std::string PlayerId() const;

    void loadScoresSucceededEvent(const Entries& entries);
    void loadScoresFailed(const std::string& first, const std::string& second);

private:
    Routine UpdateScoresHelper(std::vector<std::string> leaderboardIds);

    Subscription loaded_, failed_;
};

}  // namespace cs
