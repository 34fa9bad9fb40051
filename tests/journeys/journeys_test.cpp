// Player journeys: the crawler plays the shipped game from the title through every screen a player
// can reach and checks its invariants after every step. Each failure prints the path of actions from
// the title. The graphs of states and actions go beside the gallery (journeys-*.dot, journeys-*.txt).
#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "support/Crawler.h"
#include "platform/core/Sanitizer.h"
#include "support/GlWindow.h"

namespace cs::test {
namespace {

// The sanitizer build runs some five to ten times slower: it crawls less far.
#if CS_ADDRESS_SANITIZER
constexpr int kDepth = 1, kWalks = 1, kWalkSteps = 40;
#else
constexpr int kDepth = 2, kWalks = 2, kWalkSteps = 150;
#endif

void Summarise(const Crawler& crawler, const char* name) {
    crawler.WriteGraph(GalleryDir(), name);
    std::cout << name << ": " << crawler.StateCount() << " states, " << crawler.EdgeCount() << " actions, "
              << crawler.ChecksRun() << " invariants checked\n";
}

TEST(Journeys, EveryStateWithinReachOfTheTitleKeepsTheInvariants) {
    Crawler crawler;
    crawler.ExploreBreadthFirst(kDepth);
    Summarise(crawler, "journeys-breadth");
    EXPECT_GT(crawler.StateCount(), 5u) << "the crawl hardly left the title";
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
}

TEST(Journeys, RandomWalksThroughGamesAndMenusKeepTheInvariants) {
    Crawler crawler;
    for (int walk = 1; walk <= kWalks; ++walk) crawler.RandomWalk(static_cast<uint32_t>(walk), kWalkSteps);
    Summarise(crawler, "journeys-walks");
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
}

// Journeys through several screens and modes that once went wrong, played again step by step and
// then back to the main menu, each its own case. A step no longer on offer ends the journey there.
void PlayChain(const char* what, const std::vector<std::string>& path, int coins = 0) {
    Crawler crawler;
    if (coins > 0) crawler.saved = [coins] { CloudPrefs::SetIntX("Currency", coins); };
    const bool whole = crawler.Replay(path);
    crawler.FindWayHome();
    EXPECT_TRUE(crawler.failures().empty()) << what << (whole ? "" : " (cut short at " + std::to_string(crawler.path().size()) + " steps)") << "\n" << crawler.Report();
}

/// A Hotspots game started from the title's sign, past its tutorial, paused.
std::vector<std::string> HotspotsPaused(std::initializer_list<const char*> more) {
    std::vector<std::string> path = {"click Right Basket/Hotspots Sign", "click Menus/Hotspots/Play Hotspots",
                                     "back", "click Tutorial/Panel/Continue", "back", "play on",
                                     "click HUD/Header Anchor/Header/Pause Button"};
    path.insert(path.end(), more.begin(), more.end());
    return path;
}

TEST(Journeys, ChainAStoreTileTappedBehindThePurchaseQuestion) {
    PlayChain("a store tile tapped behind the purchase question",
              {"click 3D Menus/Main/Store", "click Menus/Store/Teams/Tile 2", "click Menus/Store/Unlock Panel/Unlock Button",
               "click Menus/Store/Teams/Tile 3", "click Two Button Dialog(Clone)/Panel/Button 1"},
              5000);
}

TEST(Journeys, ChainScoresAfterAPracticeGame) {
    PlayChain("Scores after a practice game",
              {"click 3D Menus/Main/Singleplayer", "click Menus/Arcade/Practice", "play on", "back", "click Pause/Quit",
               "click 3D Menus/Main/Scores", "click Menus/Stats/Done"});
}

TEST(Journeys, ChainAHotspotsGameQuitMidRound) {
    PlayChain("a Hotspots game quit mid-round", HotspotsPaused({"click Pause/Quit"}));
}

TEST(Journeys, ChainAHotspotsGameRetriedFromThePauseScreen) {
    PlayChain("a Hotspots game retried from the pause screen", HotspotsPaused({"click Pause/Retry"}));
}

TEST(Journeys, ChainAHotspotsGamePlayedToItsResultThenItsScoresAndAReplay) {
    PlayChain("a Hotspots game played to its result, then its scores and a replay",
              {"click Right Basket/Hotspots Sign", "click Menus/Hotspots/Play Hotspots", "back", "click Tutorial/Panel/Continue",
               "back", "play on", "play on", "play on", "click LevelingScreen/Continue", "click End Game/Challenges/Stats",
               "click End Game/Challenges/Replay", "play on"});
}

TEST(Journeys, ChainTheShoesTabsOwnedPlate) {
    PlayChain("the shoes tab's owned plate",
              {"click 3D Menus/Main/Store", "click Menus/Store/Teams/Tile 1", "click Menus/Store/Header/Next Category",
               "click Menus/Store/Shoes/Owned"});
}

TEST(Journeys, ChainTheBallsTabsOwnedPlate) {
    PlayChain("the balls tab's owned plate",
              {"click 3D Menus/Main/Store", "click Menus/Store/Teams/Tile 1", "click Menus/Store/Header/Next Category",
               "click Menus/Store/Header/Next Category", "click Menus/Store/Balls/Owned"});
}

}  // namespace
}  // namespace cs::test
