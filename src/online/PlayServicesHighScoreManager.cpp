#include "online/PlayServicesHighScoreManager.h"

#include <algorithm>

#include "platform/content/Register.h"
#include "platform/services/Services.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayServicesHighScoreManager)

void PlayServicesHighScoreManager::OnEnable() {
    SingletonScript<PlayServicesHighScoreManager>::OnEnable();
    Leaderboards& boards = Services::Get().leaderboards();
    loaded_ = Subscription(boards.scoresLoadedEvent,
                           [this](const std::vector<LeaderboardEntry>& e) { loadScoresSucceededEvent(e); });
    failed_ = Subscription(boards.scoresFailedEvent,
                           [this](const std::string& id, const std::string& why) { loadScoresFailed(id, why); });
}

void PlayServicesHighScoreManager::OnDisable() {
    loaded_.Reset();
    failed_.Reset();
    SingletonScript<PlayServicesHighScoreManager>::OnDisable();
}

void PlayServicesHighScoreManager::UpdateScores(const std::vector<std::string>& ids) {
    retrievingScoreboards = 0;
    StopRoutine("UpdateScoresHelper");
    StartRoutine("UpdateScoresHelper", UpdateScoresHelper(ids));
}

Routine PlayServicesHighScoreManager::UpdateScoresHelper(std::vector<std::string> ids) {
    co_await WaitUntil([] { return Services::Get().signIn().IsSignedIn(); });
    for (const std::string& id : ids) {
        Services::Get().leaderboards().LoadScores(id, LeaderboardTimeScope::AllTime, LeaderboardCollection::Social, 0);
        ++retrievingScoreboards;
    }
}

void PlayServicesHighScoreManager::loadScoresSucceededEvent(const std::vector<LeaderboardEntry>& entries) {
    if (entries.empty()) return;
    const std::string me = PlayerId();
    for (const LeaderboardEntry& e : entries) {
        globalLeaderboardsDict[e.leaderboardId];
        std::vector<LeaderboardEntry>& friends = friendlyLeaderboardsDict[e.leaderboardId];
        if (e.playerId == me)
            playerScoreDict[e.leaderboardId] = e;
        else
            friends.push_back(e);
    }
    if (--retrievingScoreboards <= 0 && scoresUpdated.ListenerCount() > 0) {
        scoresUpdated.Raise();
        retrievingScoreboards = 0;
    }
}

void PlayServicesHighScoreManager::loadScoresFailed(const std::string& id, const std::string& reason) {
    Log::Info("loadScoresFailed: " + id + " " + reason);
}

std::vector<LeaderboardEntry> PlayServicesHighScoreManager::AllScorers(const std::string& leaderboardId,
                                                                       int maxCount) const {
    static const std::vector<LeaderboardEntry> none;
    auto friends = friendlyLeaderboardsDict.find(leaderboardId);
    auto player = playerScoreDict.find(leaderboardId);
    return ScortedScores(friends == friendlyLeaderboardsDict.end() ? none : friends->second,
                         player == playerScoreDict.end() ? std::nullopt : std::optional<LeaderboardEntry>(player->second),
                         true, maxCount);
}

std::vector<LeaderboardEntry> PlayServicesHighScoreManager::ScortedScores(const std::vector<LeaderboardEntry>& friends,
                                                                          const std::optional<LeaderboardEntry>& player,
                                                                          bool includePlayer, int maxCount) {
    const std::string me = PlayerId();
    std::vector<LeaderboardEntry> list;
    for (const LeaderboardEntry& e : friends) {
        const bool seen = std::any_of(list.begin(), list.end(), [&](const LeaderboardEntry& k) { return k.playerId == e.playerId; });
        if (e.playerId != me && !seen) list.push_back(e);
    }
    if (player) list.push_back(*player);
    std::stable_sort(list.begin(), list.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.value > b.value; });
    if (maxCount < 0 || static_cast<int>(list.size()) <= maxCount) return list;
    list.resize(static_cast<size_t>(maxCount));
    const bool kept = player && std::any_of(list.begin(), list.end(), [&](const LeaderboardEntry& k) { return k.playerId == player->playerId; });
    if (includePlayer && player && !kept && !list.empty()) list.back() = *player;
    return list;
}

std::string PlayServicesHighScoreManager::Alias() { return Services::Get().signIn().localPlayer().displayName; }

std::string PlayServicesHighScoreManager::PlayerId() { return Services::Get().signIn().localPlayer().id; }

}  // namespace cs
