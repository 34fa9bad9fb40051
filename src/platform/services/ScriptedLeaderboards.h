#pragma once
// Leaderboards for tests: records submissions and views, and answers loads with scripted entries
// (friends included) or a scripted failure, at the next Poll.
#include <map>
#include <vector>

#include "platform/services/Leaderboards.h"

namespace cs {

class ScriptedLeaderboards : public Leaderboards {
public:
    struct Submission {
        std::string leaderboardId;
        int64_t value = 0;
        std::string tag;
    };
    struct Load {
        std::string leaderboardId;
        LeaderboardTimeScope scope = LeaderboardTimeScope::AllTime;
        LeaderboardCollection collection = LeaderboardCollection::Public;
        int maxResults = 0;
    };

    std::map<std::string, std::vector<LeaderboardEntry>> entries;  ///< what a load of each id delivers
    bool failLoads = false;
    std::string failure = "Scripted failure";
    std::vector<Submission> submitted;
    std::vector<Load> loads;
    std::vector<std::string> shown;

    void SubmitScore(const std::string& leaderboardId, int64_t value, const std::string& tag) override {
        submitted.push_back({leaderboardId, value, tag});
    }
    void ShowLeaderboard(const std::string& leaderboardId) override { shown.push_back(leaderboardId); }
    void LoadScores(const std::string& leaderboardId, LeaderboardTimeScope scope, LeaderboardCollection collection,
                    int maxResults) override;
    void Poll(double now) override;

private:
    std::vector<std::string> pending_;
};

}  // namespace cs
