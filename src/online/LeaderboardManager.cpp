#include "online/LeaderboardManager.h"

#include "platform/content/Register.h"
#include "platform/services/Services.h"

namespace cs {

CS_REGISTER_COMPONENT(LeaderboardManager)

void Leaderboard::Describe(Fields<Leaderboard>& f) {
    f.Add("name", &Leaderboard::name)
        .Add("androidID", &Leaderboard::androidID)
        .Add("macName", &Leaderboard::macName)
        .Add("OKName", &Leaderboard::OKName);
}

void LeaderboardManager::Describe(Fields<LeaderboardManager>& f) {
    f.Add("leaderboards", &LeaderboardManager::leaderboards);
}

const Leaderboard* LeaderboardManager::GetLeaderboard(const std::string& name) const {
    for (const Leaderboard& board : leaderboards)
        if (board.name == name) return &board;
    Log::Info("Leaderboard not found: " + name);
    return nullptr;
}

void LeaderboardManager::ReportScore(int64_t score, uint64_t context, const std::string& leaderboardName) {
    (void)context;
    const Leaderboard* board = GetLeaderboard(leaderboardName);
    if (!board) return;
    Services::Get().leaderboards().SubmitScore(board->androidID, static_cast<int32_t>(score), "");
}

}  // namespace cs
