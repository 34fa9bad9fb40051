/*
 * Collects leaderboard results by events and turns them into sorted lists on demand. UpdateScores
 * starts a routine that waits for sign-in and then sends one load per leaderboard. Results come
 * back through loadScoresSucceededEvent, which files them under their leaderboard id and counts
 * down the outstanding loads before raising scoresUpdated. AllScorers later reads the stored
 * entries and lets ScortedScores merge, order and cut them, so it never contacts the service
 * itself.
 */
#include "online/PlayServicesHighScoreManager.h"

#include <algorithm>
#include <set>

#include "platform/content/Register.h"
#include "platform/services/Services.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayServicesHighScoreManager)

namespace {
/// Friends' scores a load asks for (the service has no window around the player here).
constexpr int kFriendsPerLoad = 100;
}  // namespace

// Both handlers capture this, so the subscriptions are held as members and dropped in OnDisable;
// results that arrive while the component is disabled are not stored.
void PlayServicesHighScoreManager::OnEnable() {
    Leaderboards& boards = Services::Get().leaderboards();
    loaded_ = Subscription(boards.scoresLoadedEvent, [this](const Entries& e) { loadScoresSucceededEvent(e); });
    failed_ = Subscription(boards.scoresFailedEvent,
                           [this](const std::string& a, const std::string& b) { loadScoresFailed(a, b); });
}

void PlayServicesHighScoreManager::OnDisable() {
    loaded_.Reset();
    failed_.Reset();
}

// A second call replaces a routine still waiting for sign-in, so the older list of ids is not
// requested as well.
void PlayServicesHighScoreManager::UpdateScores(const std::vector<std::string>& leaderboardIds) {
    retrievingScoreboards = 0;
    StopRoutine("UpdateScoresHelper");
    StartRoutine("UpdateScoresHelper", UpdateScoresHelper(leaderboardIds));
}

// The ids are taken by value because the coroutine runs on after UpdateScores returns, when a
// reference to the caller's vector could dangle.
Routine PlayServicesHighScoreManager::UpdateScoresHelper(std::vector<std::string> leaderboardIds) {
    while (!Services::Get().signIn().IsSignedIn()) co_await NextFrame();
    for (const std::string& id : leaderboardIds) {
        Services::Get().leaderboards().LoadScores(id, LeaderboardTimeScope::AllTime, LeaderboardCollection::Social,
                                                  kFriendsPerLoad);
        ++retrievingScoreboards;
    }
}

void PlayServicesHighScoreManager::loadScoresSucceededEvent(const Entries& entries) {
    if (entries.empty()) return;  // a leaderboard without scores does not count as delivered
    const std::string me = PlayerId();
    // Each load replaces what an earlier load of the same leaderboard gave: the lists never grow.
    std::set<std::string> replaced;
    for (const LeaderboardEntry& e : entries) {
        globalLeaderboardsDict.try_emplace(e.leaderboardId);
        Entries& friends = friendlyLeaderboardsDict[e.leaderboardId];
        // insert reports true just for the first entry of a leaderboard in this batch, so the old
        // list is cleared once and later entries of the same batch are appended.
        if (replaced.insert(e.leaderboardId).second) friends.clear();
        if (e.playerId == me)
            playerScoreDict[e.leaderboardId] = e;
        else
            friends.push_back(e);
    }
    --retrievingScoreboards;
    // A late result of a load requested before UpdateScores reset the count can take it below
    // zero, which this test still accepts.
    if (retrievingScoreboards <= 0 && scoresUpdated.ListenerCount() > 0) {
        scoresUpdated.Raise();
        retrievingScoreboards = 0;
    }
}

void PlayServicesHighScoreManager::loadScoresFailed(const std::string& first, const std::string& second) {
    Log::Warning("loadScoresFailed: " + first + " " + second);
}

PlayServicesHighScoreManager::Entries PlayServicesHighScoreManager::AllScorers(const std::string& leaderboardId,
                                                                             int maxCount) const {
    static const Entries kNone;
    auto friends = friendlyLeaderboardsDict.find(leaderboardId);
    auto player = playerScoreDict.find(leaderboardId);
    return ScortedScores(friends != friendlyLeaderboardsDict.end() ? friends->second : kNone,
                         player != playerScoreDict.end() ? std::optional(player->second) : std::nullopt, true,
                         maxCount);
}

PlayServicesHighScoreManager::Entries PlayServicesHighScoreManager::ScortedScores(
    const Entries& friends, const std::optional<LeaderboardEntry>& player, bool includePlayer, int maxCount) const {
    const std::string me = PlayerId();
    Entries out;
    std::set<std::string> kept;
    for (const LeaderboardEntry& e : friends)
        if (e.playerId != me && kept.insert(e.playerId).second) out.push_back(e);
    // The player is added after the friends and the sort is stable, so on equal scores a friend
    // stays ahead of the player.
    if (player) out.push_back(*player);
    std::stable_sort(out.begin(), out.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.value > b.value; });
    // The negative case must be tested before the cast, which would turn -1 into a huge size.
    if (maxCount < 0 || out.size() <= static_cast<size_t>(maxCount)) return out;
    out.resize(static_cast<size_t>(maxCount));
    // With friends at 90, 70 and 50, the player at 40 and maxCount 3, the cut leaves 90, 70, 50
    // and the player then replaces the 50. A maxCount of 0 leaves the list empty, so back() must
    // not be reached.
    if (includePlayer && player && !out.empty()) {
        const bool listed = std::any_of(out.begin(), out.end(),
                                        [&](const LeaderboardEntry& e) { return e.playerId == player->playerId; });
        if (!listed) out.back() = *player;
    }
    return out;
}

std::string PlayServicesHighScoreManager::Alias() const { return Services::Get().signIn().localPlayer().displayName; }

std::string PlayServicesHighScoreManager::PlayerId() const { return Services::Get().signIn().localPlayer().id; }

}  // namespace cs
