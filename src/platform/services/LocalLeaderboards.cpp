/*
 * Submitted scores go straight into the shared database, stamped with the clock's time. A load
 * reads the database at once, but its result waits in loaded_ until the next Poll raises it as an
 * event, one event per load. The player is asked for at the moment of use, so a change of player
 * needs no notice here.
 */
#include "platform/services/LocalLeaderboards.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace cs {

namespace {
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr int kDefaultResults = 25;
constexpr int kMostResults = 100;
}  // namespace

LocalLeaderboards::LocalLeaderboards(std::shared_ptr<ServicesDb> db, std::function<LocalPlayer()> player,
                                     WallClock clock)
    : db_(std::move(db)), player_(std::move(player)), clock_(std::move(clock)) {}

void LocalLeaderboards::SubmitScore(const std::string& leaderboardId, int64_t value, const std::string& tag) {
    LocalPlayer p = player_();
    if (p.id.empty()) {
        Log::Warning("Score for " + leaderboardId + " not submitted: nobody is signed in");
        return;
    }
    db_->AddScore(leaderboardId, p.id, p.displayName, value, tag, clock_());
}

void LocalLeaderboards::ShowLeaderboard(const std::string& leaderboardId) {
    Log::Info("Leaderboard view of " + leaderboardId + ": this platform has none to open");
}

void LocalLeaderboards::LoadScores(const std::string& leaderboardId, LeaderboardTimeScope scope,
                                   LeaderboardCollection collection, int maxResults) {
    const int64_t now = clock_();
    int64_t since = 0;
    // With now at 90,000,000 the remainder is 3,600,000, so since becomes 86,400,000. The week
    // slides with the clock instead, and other scopes keep 0.
    if (scope == LeaderboardTimeScope::Today) since = now - now % kDayMs;  // from midnight UTC
    if (scope == LeaderboardTimeScope::Week) since = now - 7 * kDayMs;
    // Zero or less gives 25, and 500 gives 100.
    const int limit = maxResults <= 0 ? kDefaultResults : std::min(maxResults, kMostResults);
    std::optional<std::string> only;
    if (collection == LeaderboardCollection::Social) only = player_().id;
    loaded_.push_back(db_->BestScores(leaderboardId, since, only, limit));
}

void LocalLeaderboards::Poll(double /*now*/) {
    if (loaded_.empty()) return;
    // Emptied before raising, so a handler that calls LoadScores queues for the next Poll without
    // disturbing this loop.
    auto batches = std::move(loaded_);
    loaded_.clear();
    for (const auto& entries : batches) scoresLoadedEvent.Raise(entries);
}

}  // namespace cs
