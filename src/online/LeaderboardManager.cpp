/*
 * Maps a game-side leaderboard name to the service's id and passes score submissions and view
 * requests on to the platform service. ReportScore and ShowLeaderboard share one lookup, so an
 * unknown name ends in a warning and no service call.
 */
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

const Leaderboard* LeaderboardManager::GetLeaderboard(std::string_view name) const {
    // The result points into the vector, so it must not be kept across a change to leaderboards.
    for (const Leaderboard& board : leaderboards)
        if (board.name == name) return &board;
    Log::Warning("Leaderboard not found: " + std::string(name));
    return nullptr;
}

void LeaderboardManager::ReportScore(int64_t score, uint64_t /*context*/, std::string_view leaderboardName) {
    const Leaderboard* board = GetLeaderboard(leaderboardName);
    if (!board) return;
    // The service keeps 32-bit scores: the value is narrowed as it goes in.
    const auto narrowed = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(score)));
    // Just the low 32 bits go out: 4294967301 (2^32 + 5) is submitted as 5.
    Services::Get().leaderboards().SubmitScore(board->androidID, narrowed, "");
}

void LeaderboardManager::ShowLeaderboard(std::string_view name) {
    if (const Leaderboard* board = GetLeaderboard(name)) Services::Get().leaderboards().ShowLeaderboard(board->androidID);
}

}  // namespace cs
