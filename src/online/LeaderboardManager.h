#pragma once
// The game's leaderboard names mapped to the platform's leaderboard ids; scores go to the game service.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"

namespace cs {

/// One leaderboard of the content: the game's name and the platform's id.
struct Leaderboard {
    std::string name;
    std::string androidID;
    std::string macName;
    int OKName = 0;

    static void Describe(Fields<Leaderboard>& f);
};

class LeaderboardManager : public SingletonScript<LeaderboardManager> {
    CS_COMPONENT(LeaderboardManager, SingletonScript<LeaderboardManager>)
public:
    static void Describe(Fields<LeaderboardManager>& f);

    std::vector<Leaderboard> leaderboards;

    /// The record of that name; none logs "Leaderboard not found: " + name.
    const Leaderboard* GetLeaderboard(const std::string& name) const;
    void ReportScore(int64_t score, const std::string& leaderboardName) { ReportScore(score, 0, leaderboardName); }
    /// Submits the score, as a 32-bit value, to the platform leaderboard; the context is not used.
    void ReportScore(int64_t score, uint64_t context, const std::string& leaderboardName);
};

}  // namespace cs
