#pragma once
// The five-match series of the arcade game: the opponents, each match's result, the best record
// ever reached and the difficulty of each match. Everything is saved at once, so a series survives
// restarts.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"

namespace cs {

class TeamMatchManager : public SingletonScript<TeamMatchManager> {
    CS_COMPONENT(TeamMatchManager, SingletonScript<TeamMatchManager>)
public:
    static void Describe(Fields<TeamMatchManager>& f);

    static constexpr int kMatches = 5;

    /// A team to face in every match; -1 none.
    int debugForceTeam = -1;
    /// The opponents of matches 1 to 5.
    std::vector<int> opponentsList;
    /// Per match: 0 not played, 1 won, -1 lost.
    std::vector<int> recordList;

    /// Reads the saved series, or draws a fresh one when none is saved or it does not fit.
    void Awake() override;

    /// Draws and saves a new series: four regular teams and a special one, never the player's own.
    void Reset();
    /// Records the first unplayed match as won or lost and saves.
    void LogMatch(bool won);
    /// The team of the first match not played yet (or the forced team); -1 once every match is played.
    int NextOpponent();
    /// Replaces the next opponent by a team outside the series and the player's own.
    void ForceNewNextOpponent();
    int GetWins() const;
    int GetLosses() const;
    int GetMatchesPlayed() const;
    /// The checked "TeamMatchBestRecord", 0 when absent or failing its check.
    static int BestWinRecord();
    bool IsRecord() const { return GetWins() > BestWinRecord(); }
    const std::vector<int>& GetOpponents() const { return opponentsList; }
    const std::vector<int>& GetRecord() const { return recordList; }
    /// Easy for the first match, Medium for the next three, Hard after that.
    static GameDifficulty DifficultyForMatch(int match);

private:
    bool RecordHasFive() const;
    void Save() const;
    /// The team id of the selected character's team, -1 when it belongs to none.
    static int SelectedTeam();
    bool SavedSeriesFits() const;
};

}  // namespace cs
