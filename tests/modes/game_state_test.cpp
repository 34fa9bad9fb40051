/*
 * Checks how game types are classified and how long the shared GameState lives. One test starts a
 * game of each listed type through NewGame and compares the static mode tests, which take no
 * argument and answer for the game type last set, with a row of expected flags. The other follows
 * a single GameState from first access through a scene load to EndGame, so its steps build on one
 * another. Both create a TestWorld before they touch GameState.
 */
#include <gtest/gtest.h>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// One row of the table below: the type, ten flags for the mode tests and three for what the mode
// uses. Rows fill it by position, so a new flag must go in at the same place in each row.
struct ModeRow {
    GameType type;
    bool arcade, single, multi, hotspots, horse, world, shootout, challenge, tutorial, practice;
    bool usesScore, usesClock, usesShotClock;
};

// Every game type against every mode test, as the game state and the game manager answer them.
TEST(GameState, ModeTestsClassifyEveryGameType) {
    TestWorld world;
    const ModeRow rows[] = {
        {GameType::Arcade, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        {GameType::ArcadeOneOnOne, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
        {GameType::AroundTheWorldMP, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0},
        {GameType::ShootoutMP, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0},
        {GameType::Hotspots, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0},
        {GameType::HotspotsMP, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0},
        {GameType::HorseMP, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {GameType::Practice, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
        {GameType::Tutorial, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {GameType::Challenge, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
    };
    for (const ModeRow& r : rows) {
        // The tests below read the current game, so the type must be set before its row is
        // compared.
        GameState::i()->NewGame(r.type);
        SCOPED_TRACE(GameTypeName(r.type));
        EXPECT_EQ(GameState::ArcadeGame(), r.arcade);
        EXPECT_EQ(GameState::SingleplayerGame(), r.single);
        EXPECT_EQ(GameState::MultiplayerGame(), r.multi);
        EXPECT_EQ(GameState::HotspotsGame(), r.hotspots);
        EXPECT_EQ(GameState::HorseGame(), r.horse);
        EXPECT_EQ(GameState::AroundTheWorldGame(), r.world);
        EXPECT_EQ(GameState::ShootoutGame(), r.shootout);
        EXPECT_EQ(GameState::ChallengeGame(), r.challenge);
        EXPECT_EQ(GameState::TutorialGame(), r.tutorial);
        EXPECT_EQ(GameState::PracticeGame(), r.practice);
        EXPECT_EQ(GameManager::PracticeGame(), r.practice);
        EXPECT_EQ(GameManager::ModeUsesScore(), r.usesScore);
        EXPECT_EQ(GameManager::ModeUsesClock(), r.usesClock);
        EXPECT_EQ(GameManager::ModeUsesShotClock(), r.usesShotClock);
        // The dunk bar has no column because each listed type is expected to use it, even those
        // without score or clock.
        EXPECT_TRUE(GameManager::ModeUsesDunkBar());
    }
}

TEST(GameState, FirstAccessMakesOneKeptStateThatASceneLoadResetsButTheTypeSurvives) {
    TestWorld world;
    GameState* state = GameState::i();
    ASSERT_NE(state, nullptr);
    // No NewGame has run yet, so these are the defaults of a fresh state.
    EXPECT_EQ(state->GameType, GameType::Arcade);
    EXPECT_TRUE(GameState::ArcadeGame() && GameState::SingleplayerGame() && !GameState::MultiplayerGame());
    EXPECT_EQ(state->Environment, 1000);

    // Values unlike the defaults, so the checks after the load can tell what was reset from what
    // was kept.
    state->NewGame(GameType::Hotspots);
    state->SetGameActive(true);
    state->CoinsEarned = 12;
    ASSERT_TRUE(world.Load("Plain"));
    world.Step();
    EXPECT_EQ(GameState::i(), state);  // kept across the load, found again rather than made twice
    EXPECT_EQ(Script::FindObjectsOfType<GameState>().size(), 1u);
    EXPECT_EQ(state->GameType, GameType::Hotspots);
    EXPECT_FALSE(state->GameActive);
    EXPECT_EQ(state->CurrentState, GameState::State::NotPlaying);
    EXPECT_EQ(state->CoinsEarned, 0);
    EXPECT_TRUE(state->Players.empty());

    state->EndGame();
    EXPECT_EQ(state->CurrentState, GameState::State::EndGame);
    EXPECT_FALSE(state->GameActive);
    EXPECT_STREQ(GameTypeName(GameType::HotspotsMP), "HotspotsMP");
}

}  // namespace
}  // namespace cs::test
