#pragma once
// The local high-score table: at most four entries per board, best first, kept in checked entries.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/LocalScore.h"
#include "foundation/SingletonScript.h"

namespace cs {

class LocalHighScoreManager : public SingletonScript<LocalHighScoreManager> {
    CS_COMPONENT(LocalHighScoreManager, SingletonScript<LocalHighScoreManager>)
public:
    static void Describe(Fields<LocalHighScoreManager>& f);

    static constexpr int kMaxEntries = 4;

    /// The player name put on new scores until the player enters one.
    std::string defaultName;
    /// The boards this table keeps (content; must hold "HOTSPOTS_SCORE").
    std::vector<std::string> leaderboardNames;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ReportScore(const std::string& name, int score, const std::string& metadata, const std::string& leaderboardName);
    /// Enters the score unless it ties an entry or is below a full board's lowest; remembers it as the most recent.
    void ReportScore(const LocalScore& entry, const std::string& leaderboardName);
    /// score >= the saved best of the board.
    bool ScoreIsHighScore(int s, const std::string& leaderboard) const;
    /// The saved best score of the board, 0 when none.
    int GetScore(const std::string& leaderboardName) const;
    /// The saved name of the best entry, or "NoName".
    std::string GetScoreName(const std::string& leaderboardName) const;
    /// Renames the first entry with that score and makes name the default name.
    void UpdateScoreName(const std::string& name, int score, const std::string& leaderboardName);
    bool LastScoreWasAHighScore() const { return lastScoreWasHighScore; }
    /// The title was launched: the last score no longer counts as a new high score.
    void OnTitleLaunched() { lastScoreWasHighScore = false; }

    const std::map<std::string, std::vector<LocalScore>>& LocalScoresDict() const { return localScoresDict; }
    const std::optional<LocalScore>& MostRecentScore() const { return mostRecentScore; }
    const std::string& MostRecentScoreLeaderboard() const { return mostRecentScoreLeaderboard; }

private:
    std::vector<LocalScore>* Board(const std::string& leaderboardName, const char* caller);
    void SaveAll() const;

    std::map<std::string, std::vector<LocalScore>> localScoresDict;
    std::optional<LocalScore> mostRecentScore;
    std::string mostRecentScoreLeaderboard;
    bool lastScoreWasHighScore = false;
    Subscription sceneLoaded_;
};

}  // namespace cs
