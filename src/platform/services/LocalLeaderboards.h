#pragma once
// Leaderboards kept on this machine (ServicesDb). There are no friends here, so the social
// collection holds the player alone; the leaderboard view only logs.
#include <functional>
#include <memory>
#include <vector>

#include "platform/services/Leaderboards.h"
#include "platform/services/ServicesDb.h"
#include "platform/services/SignIn.h"
#include "platform/services/WallClock.h"

namespace cs {

class LocalLeaderboards : public Leaderboards {
public:
    LocalLeaderboards(std::shared_ptr<ServicesDb> db, std::function<LocalPlayer()> player,
                      WallClock clock = SystemWallClockMs);

    void SubmitScore(const std::string& leaderboardId, int64_t value, const std::string& tag) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void LoadScores(const std::string& leaderboardId, LeaderboardTimeScope scope, LeaderboardCollection collection,
                    int maxResults) override;
    void Poll(double now) override;

private:
    std::shared_ptr<ServicesDb> db_;
    std::function<LocalPlayer()> player_;
    WallClock clock_;
    std::vector<std::vector<LeaderboardEntry>> loaded_;  ///< delivered at the next Poll
};

}  // namespace cs
