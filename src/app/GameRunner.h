#pragma once
// Whole games headless: the game's own scenes and rules, the main player played by a robot finger
// on the on-screen controls, one result line per game on stdout.
#include <cstdint>
#include <string>

#include "modes/GameType.h"

namespace cs {

struct RunOptions;

/// What one finished game reports.
struct GameResult {
    GameType type = GameType::Arcade;
    uint32_t seed = 0;
    int leftScore = 0, rightScore = 0;
    EndGameType endType = EndGameType::GameClockExpired;
    float gameTime = 0.0f;
    int frames = 0;

    /// "Arcade seed=3 score=12-8 end=GameClockExpired time=150.00 frames=10452".
    std::string Line() const;
};

/// Plays options.games games of options.game; 0 when each ended in time, 1 (with the last state on
/// stderr) when one did not or the run was quit first (SIGTERM, SIGINT), 2 for content that did not load.
int RunGames(const RunOptions& options);

}  // namespace cs
