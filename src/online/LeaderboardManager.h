#pragma once
// The game's leaderboards by name, mapped to the game service's ids: scores go in, and the
// service's own leaderboard view opens.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SingletonScript.h"

namespace cs {

/// One leaderboard of the content: the game's name and the service's id (the other ids are not read).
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

    /// The first record with that name, or null (logged).
    const Leaderboard* GetLeaderboard(std::string_view name) const;
    void ReportScore(int64_t score, std::string_view leaderboardName) { ReportScore(score, 0, leaderboardName); }
    /// Submits the score, narrowed to 32 bits, with an empty tag; the context is not used.
    void ReportScore(int64_t score, uint64_t context, std::string_view leaderboardName);
    /// Opens the service's view of the leaderboard.
    void ShowLeaderboard(std::string_view name);
};

}  // namespace cs
