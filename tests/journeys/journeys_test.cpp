// Player journeys: the crawler plays the shipped game from the title, from several saved players,
// through every screen a player can reach (inside the screens' transitions too) and checks the
// invariants that apply after every step. Each failure prints the path of actions from the title. The
// graphs of states and actions, the checks per invariant and the reach of each crawl go beside the
// gallery (journeys-*.dot, journeys-*.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iostream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "foundation/Script.h"
#include "modes/GameState.h"
#include "platform/core/Engine.h"
#include "platform/core/Sanitizer.h"
#include "menus/BallsScreen.h"
#include "menus/FloatingBall.h"
#include "menus/TitleManager.h"
#include "menus/UnlockScreen.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "players/Bot.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "support/PlantedFault.h"
#include "support/Crawler.h"
#include "support/GlWindow.h"
#include "support/ShippedScreens.h"
#include "platform/content/Register.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs::test {
namespace {

// The sanitizer build runs some five to ten times slower: it crawls less far, and leaves to the
// release suite the crawls that must reach a planted fault.
#if CS_ADDRESS_SANITIZER
constexpr int kDepth = 1, kWalks = 1, kWalkSteps = 40, kCrawlSteps = 60, kProbeDepth = 1, kProbes = 3, kStoreDepth = 1;
constexpr size_t kOnlineWalks = 1;
constexpr int kOnlineSteps = 6;
#else
constexpr int kDepth = 2, kWalks = 2, kWalkSteps = 150, kCrawlSteps = 250, kProbeDepth = 1, kProbes = 1000, kStoreDepth = 3;
constexpr size_t kOnlineWalks = 4;
constexpr int kOnlineSteps = 14;
#endif

void Summarise(const Crawler& crawler, const std::string& name) {
    crawler.WriteGraph(GalleryDir(), name);
    std::cout << name << ": " << crawler.StateCount() << " states, " << crawler.EdgeCount() << " actions, "
              << crawler.ChecksRun() << " checks that applied\n";
    for (const auto& [invariant, count] : crawler.checks()) std::cout << "  " << invariant << ": " << count << "\n";
    for (const std::string& entry : crawler.visits().setAsideSeen) std::cout << "  set aside: " << entry << "\n";
}

TEST(Journeys, EveryStateWithinReachOfTheTitleKeepsTheInvariants) {
    Crawler crawler;
    crawler.ExploreBreadthFirst(kDepth);
    Summarise(crawler, "journeys-breadth");
    EXPECT_GT(crawler.StateCount(), 5u) << "the crawl hardly left the title";
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
}

// At each screen change near the title, the back key and a tap on each offered button at moments
// inside the transition, each followed by the way home.
TEST(Journeys, TheBackKeyAndEachButtonInsideEveryScreenChangeNearTheTitleKeepTheInvariants) {
    Crawler crawler;
    crawler.ExploreBreadthFirst(kProbeDepth, 200, true, kProbes);
    Summarise(crawler, "journeys-transitions");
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
               "back", "play on", "play on", "click LevelingScreen/Continue", "click End Game/Challenges/Stats",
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


// A tile tapped straight after the header's arrow changed the tab: the arrow lies nowhere near the
// tiles, so they take the tap at once (they waited 0.2 s, and a quick tap did nothing).
TEST(Journeys, ChainADunkTileTappedJustAfterTheCategoryArrow) {
    PlayChain("a dunk tile tapped just after the category arrow",
              {"click 3D Menus/Main/Store", "click Menus/Store/Teams/Tile 3", "click Menus/Store/Attributes/Info",
               "click Menus/Store/Header/Previous Category ~0.1", "click Menus/Store/Dunks/Group/Tile 2"});
}

TEST(Journeys, ChainALockedTeamViewedThenTheStoreLeftByItsBackButton) {
    PlayChain("a locked team viewed, then the store left by its back button",
              {"click 3D Menus/Main/Store", "click Menus/Store/Teams/Tile 6", "click Back Button", "click 3D Menus/Main/Store"});
}

TEST(Journeys, ChainTheBackKeyWhileTheTitleComesBackFromATeamMatch) {
    PlayChain("the back key while the title comes back from a team match",
              {"click 3D Menus/Main/Singleplayer", "click Menus/Arcade/Team Match",
               "click Team Match UI/Screens/Team Match Screen/Play", "click HUD/Header Anchor/Header/Pause Button",
               "click Pause/Quit", "back"});
}

// Crawls from saved players, each its own case so that they run side by side: a systematic walk that
// presses every button it finds, plays games to their own end and acts inside transitions.
struct ProfileCrawl {
    CrawlProfile profile;
    const char* name;
    uint32_t seed;
    /// Where the walk begins (a team match, which then is played on to its end).
    std::vector<std::string> start;
};

const std::vector<std::string> kTeamMatch = {"click 3D Menus/Main/Singleplayer", "click Menus/Arcade/Team Match",
                                             "click Team Match UI/Screens/Team Match Screen/Play"};
const std::vector<std::string> kTeamMatchStats = {"click 3D Menus/Main/Singleplayer", "click Menus/Arcade/Team Match",
                                                  "click Team Match UI/Screens/Team Match Screen/Play",
                                                  "click HUD/Header Anchor/Header/Pause Button", "click Pause/Stats"};

/// The tutorial a first start forces played to its end, then the back key all through the first title
/// launch that follows it.
const std::vector<std::string> kTutorialThenBackThroughTheLaunch = {
    "play on ~0.1", "back ~0.3", "back ~0.3", "back ~0.5", "back ~0.5", "back ~0.8", "back ~0.8", "back ~1.2", "back"};

const ProfileCrawl kProfileCrawls[] = {
    {CrawlProfile::Fresh, "Fresh", 11, kTeamMatchStats},
    {CrawlProfile::Rich, "Rich", 12, {}},
    {CrawlProfile::LevelUpNext, "OneGameShortOfALevelUp", 13, kTeamMatch},
    {CrawlProfile::MidSeries, "MidTeamMatchSeries", 14, kTeamMatch},
    {CrawlProfile::AllUnlocked, "EverythingUnlocked", 15, {}},
    {CrawlProfile::RareTeamsWon, "RareTeamsWon", 16, {"click 3D Menus/Main/Store", "click Menus/Store/Subheader/Next Page"}},
    {CrawlProfile::ItemLevel, "AtTheHighestItemLevel", 17,
     {"click 3D Menus/Main/Store", "click Menus/Store/Header/Previous Category", "click Menus/Store/Header/Previous Category"}},
    {CrawlProfile::TopLevel, "AtTheTopLevel", 18, {"click Right Basket/Hotspots Sign", "click Menus/Hotspots/Play Hotspots"}},
    {CrawlProfile::FirstStart, "FirstStart", 19, kTutorialThenBackThroughTheLaunch},
};

// Where each shipped screen is reached in CI (the crawl that must reach it), or why no crawl does.
struct Reach {
    const char* screen;
    const char* crawl;
    const char* whyNot;
};

const Reach kReach[] = {
    {"Hangar: Right Basket", "Fresh", nullptr},
    {"Hangar: Team Match UI/Screens/Team Match Screen", "MidTeamMatchSeries", nullptr},
    {"Hangar: Team Match UI/Screens/Team Match End Screen", nullptr,
     "the series card shows in Court Base at the end of the fifth match (its copy there is reached)"},
    {"Hangar: Tutorial", "Fresh", nullptr},
    {"Hangar: Pause", "Fresh", nullptr},
    {"Hangar: End Game/Arcade", nullptr, "the title court starts no arcade game: a team match loads Court Base"},
    {"Hangar: End Game/Challenges", "OneGameShortOfALevelUp", nullptr},
    {"Hangar: End Game/Online", "OnlineLeaving", nullptr},
    {"Hangar: Level Completed", nullptr, "nothing in the game opens it"},
    {"Hangar: Scoreboard Anchor/Scoreboard", "Fresh", nullptr},
    {"Hangar: LevelingScreen", "OneGameShortOfALevelUp", nullptr},
    {"Hangar: RewardScreen", "OneGameShortOfALevelUp", nullptr},
    {"Hangar: HUD/Header Anchor/Header", "Fresh", nullptr},
    {"Hangar: One Button Dialog", "StoreTeams", nullptr},
    {"Hangar: Two Button Dialog", "Rich", nullptr},
    {"Hangar: 3D Menus/Main", "Fresh", nullptr},
    {"Hangar: 3D Menus/Widgets", "Fresh", nullptr},
    {"Hangar: Menus/Arcade", "Fresh", nullptr},
    {"Hangar: Menus/Multiplayer", "Fresh", nullptr},
    {"Hangar: Menus/Hotspots", "Fresh", nullptr},
    {"Hangar: Menus/Stats", "Fresh", nullptr},
    {"Hangar: Menus/Settings", "Fresh", nullptr},
    {"Hangar: Menus/More Games", "Fresh", nullptr},
    {"Hangar: Menus/Missions", "QuitAtTheMissionsCard", nullptr},
    {"Hangar: Menus/Store/Header", "Rich", nullptr},
    {"Hangar: Menus/Store/Subheader", "OneGameShortOfALevelUp", nullptr},
    {"Hangar: Menus/Store/Teams", "Rich", nullptr},
    {"Hangar: Menus/Store/Shoes", "Rich", nullptr},
    {"Hangar: Menus/Store/Balls", "OneGameShortOfALevelUp", nullptr},
    {"Hangar: Menus/Store/Dunks", "Rich", nullptr},
    {"Hangar: Menus/Store/Unlock Panel", "Rich", nullptr},
    {"Hangar: Menus/Store/Unlock Dunk Panel", "Rich", nullptr},
    {"Hangar: Menus/Store/Attributes", "Rich", nullptr},
    {"Hangar: Back Button", "Fresh", nullptr},
    {"Court Base: HUD/Header Anchor/Header", "MidTeamMatchSeries", nullptr},
    {"Court Base: Team Match UI/Screens/Team Match Screen", "Fresh", nullptr},
    {"Court Base: Team Match UI/Screens/Team Match End Screen", "MidTeamMatchSeries", nullptr},
    {"Court Base: Tutorial", nullptr, "the tutorial runs on the title court"},
    {"Court Base: Pause", "Fresh", nullptr},
    {"Court Base: Stats", "Fresh", nullptr},
    {"Court Base: End Game/Arcade", "MidTeamMatchSeries", nullptr},
    {"Court Base: End Game/Challenges", nullptr, "Hotspots runs on the title court: Court Base shows no Hotspots result"},
    {"Court Base: End Game/Online", nullptr, "online games are played on the title court: Court Base shows no online result"},
    {"Court Base: Missions", nullptr, "a mission card shows with a Hotspots result, which Court Base never has"},
    {"Court Base: Level Completed", nullptr, "nothing in the game opens it"},
    {"Court Base: Scoreboard", nullptr, "Hotspots runs on the title court: Court Base shows no Hotspots board"},
    {"Court Base: LevelingScreen", "MidTeamMatchSeries", nullptr},
    {"Court Base: RewardScreen", "OneGameShortOfALevelUp", nullptr},
};

/// The screens the reach table gives this crawl that it did not reach (in the full crawls only: the
/// sanitizer build crawls less far).
void ExpectTheScreensOfTheTable(const Crawler& crawler, [[maybe_unused]] const std::string& name) {
    std::map<std::string, std::string> whyNot;
    for (const Reach& r : kReach) whyNot[r.screen] = r.whyNot ? r.whyNot : std::string("reached by the ") + r.crawl + " crawl";
    std::cout << crawler.ReachReport(whyNot);
#if !CS_ADDRESS_SANITIZER
    std::string missed;
    for (const Reach& r : kReach)
        if (r.crawl && r.crawl == name && !crawler.reached().count(r.screen)) missed += std::string("  ") + r.screen + "\n";
    EXPECT_EQ(missed, "") << "screens this crawl no longer reaches";
#endif
}

void CrawlFrom(const ProfileCrawl& crawl) {
    Crawler crawler(crawl.seed, crawl.profile);
    crawler.limits.playOnSeconds = 240.0f;
    crawler.GuidedWalk(crawl.seed, kCrawlSteps, crawl.start);
    const std::string name = std::string("journeys-") + crawl.name;
    Summarise(crawler, name);
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
    ExpectTheScreensOfTheTable(crawler, crawl.name);
}

TEST(Journeys, CrawlFromAFreshPlayerReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[0]); }
TEST(Journeys, CrawlFromARichPlayerReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[1]); }
TEST(Journeys, CrawlFromAPlayerOneGameShortOfALevelUpReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[2]); }
TEST(Journeys, CrawlFromAPlayerMidTeamMatchSeriesReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[3]); }
TEST(Journeys, CrawlFromAPlayerWithEverythingUnlockedReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[4]); }
TEST(Journeys, CrawlFromAPlayerWhoWonTheRareTeamsReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[5]); }
TEST(Journeys, CrawlFromAPlayerAtTheHighestLevelAnItemAsksForReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[6]); }
TEST(Journeys, CrawlFromAPlayerAtTheTopLevelReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[7]); }
TEST(Journeys, CrawlFromAFirstStartThroughTheTutorialAndItsLaunchReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[8]); }

// The store's tabs, each from a saved player it shows most of (two pages of teams for one who won the
// rare ones, every item for sale at the highest item level): breadth-first from the tab, three
// actions deep, the states told apart by their page and whether an item is chosen.
struct StoreCrawl {
    CrawlProfile profile;
    const char* name;
    std::vector<std::string> tab;
};

const std::vector<std::string> kStore = {"click 3D Menus/Main/Store"};
const StoreCrawl kStoreCrawls[] = {
    {CrawlProfile::RareTeamsWon, "StoreTeams", kStore},
    {CrawlProfile::ItemLevel, "StoreShoes", {"click 3D Menus/Main/Store", "click Menus/Store/Header/Next Category"}},
    {CrawlProfile::ItemLevel, "StoreBalls",
     {"click 3D Menus/Main/Store", "click Menus/Store/Header/Previous Category", "click Menus/Store/Header/Previous Category"}},
    {CrawlProfile::ItemLevel, "StoreDunks", {"click 3D Menus/Main/Store", "click Menus/Store/Header/Previous Category"}},
};

void CrawlTheStore(const StoreCrawl& crawl, Crawler& crawler) {
    crawler.storePlaces = true;
    crawler.ExploreBreadthFirst(kStoreDepth, 200, false, 0, crawl.tab,
                                [](const std::string& state) { return state.find("title Store") != std::string::npos; });
}

void CrawlTheStore(const StoreCrawl& crawl) {
    Crawler crawler(21, crawl.profile);
    CrawlTheStore(crawl, crawler);
    Summarise(crawler, std::string("journeys-") + crawl.name);
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
    ExpectTheScreensOfTheTable(crawler, crawl.name);
}

TEST(Journeys, TheStoresTeamsTabOverBothPagesAndEveryChoiceKeepsTheInvariants) { CrawlTheStore(kStoreCrawls[0]); }
TEST(Journeys, TheStoresShoesTabOverEveryChoiceKeepsTheInvariants) { CrawlTheStore(kStoreCrawls[1]); }
TEST(Journeys, TheStoresBallsTabOverBothPagesAndEveryChoiceKeepsTheInvariants) { CrawlTheStore(kStoreCrawls[2]); }
TEST(Journeys, TheStoresDunksTabOverEveryChoiceKeepsTheInvariants) { CrawlTheStore(kStoreCrawls[3]); }

// The online result, with a second player in the room (another copy of the game in this process,
// CrawlOpponent.h). Walks begin where the opponent leaves at each point a player meets (during the
// game, at the result, while a rematch waits for it, while the player looks for a new opponent) and
// where the player presses the result's Rematch, New Opponent and Quit; they keep to the online play.
const std::vector<std::string> kOnlineGame = {"click 3D Menus/Main/Multiplayer", "click Menus/Multiplayer/Shootout",
                                              "play on"};
std::vector<std::string> OnlineFrom(std::vector<std::string> path, std::initializer_list<const char*> then) {
    path.insert(path.end(), then.begin(), then.end());
    return path;
}
/// Played to the end: the reward window's cards, then the result.
const std::vector<std::string> kOnlineResult = OnlineFrom(kOnlineGame, {"play on", "play on"});

struct OnlineWalk {
    uint32_t seed;
    std::vector<std::string> start;
};
const std::vector<OnlineWalk> kOnlineWalksLeaving = {
    {41, OnlineFrom(kOnlineGame, {"the opponent leaves"})},
    {42, OnlineFrom(kOnlineResult, {"the opponent leaves"})},
    {43, OnlineFrom(kOnlineResult, {"click End Game/Online/Rematch", "the opponent leaves"})},
    {44, OnlineFrom(kOnlineResult, {"click End Game/Online/New Opponent", "the opponent leaves"})},
};
const std::vector<OnlineWalk> kOnlineWalksStaying = {
    {45, OnlineFrom(kOnlineResult, {"click End Game/Online/Rematch"})},
    {46, OnlineFrom(kOnlineResult, {"click End Game/Online/New Opponent"})},
    {47, OnlineFrom(kOnlineResult, {"click End Game/Online/Quit"})},
};

bool OnlinePlay(const CrawlAction& a) {
    if (a.kind == CrawlAction::Kind::Tab || a.kind == CrawlAction::Kind::Enter) return false;
    if (a.kind != CrawlAction::Kind::Click) return true;
    for (const char* part : {"3D Menus/Main/Multiplayer", "Menus/Multiplayer/", "End Game/Online/", "RewardScreen/",
                             "Pause Button", "Pause/", "Back Button", "Dialog"})
        if (a.button.find(part) != std::string::npos) return true;
    return false;
}

void CrawlOnline(const char* name, const std::vector<OnlineWalk>& walks) {
    Crawler crawler(40, CrawlProfile::Fresh);
    crawler.online = true;
    crawler.keepTo = OnlinePlay;
    crawler.limits.playOnSeconds = 240.0f;
    for (size_t k = 0; k < walks.size() && k < kOnlineWalks; ++k) crawler.GuidedWalk(walks[k].seed, kOnlineSteps, walks[k].start);
    Summarise(crawler, std::string("journeys-") + name);
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
    EXPECT_TRUE(crawler.reached().count("Hangar: End Game/Online")) << "the online result";
    ExpectTheScreensOfTheTable(crawler, name);
}

TEST(Journeys, TheOnlineResultAndItsWayOutWithTheOpponentLeavingAtEachPointKeepTheInvariants) {
    CrawlOnline("OnlineLeaving", kOnlineWalksLeaving);
}
TEST(Journeys, TheOnlineResultsRematchNewOpponentAndQuitWithTheOpponentStayingKeepTheInvariants) {
    CrawlOnline("OnlineStaying", kOnlineWalksStaying);
}

// The app's own quit at each point where a screen waits for the player, then a new start on the same
// data folder: the store holds what the game held, the new title shows it and leaves it so, and the
// new start keeps the invariants on its way back to the main menu.
struct WaitingPoint {
    const char* name;
    CrawlProfile profile;
    std::vector<std::string> path;
    /// Shows that the point waits: a part of the state's signature or of an action on offer.
    const char* mark;
};

std::vector<std::string> Then(std::vector<std::string> path, std::initializer_list<const char*> more) {
    path.insert(path.end(), more.begin(), more.end());
    return path;
}

const std::vector<std::string> kTeamMatchPlayed = Then(kTeamMatch, {"play on"});
const std::vector<std::string> kHotspotsTip = {"click Right Basket/Hotspots Sign", "click Menus/Hotspots/Play Hotspots", "back"};
const std::vector<std::string> kHotspotsResult =
    Then(kHotspotsTip, {"click Tutorial/Panel/Continue", "back", "play on", "play on", "click LevelingScreen/Continue",
                        "click RewardScreen/Window/Card 3", "play on"});

const WaitingPoint kWaitingPoints[] = {
    {"TheLevelBar", CrawlProfile::LevelUpNext, kTeamMatchPlayed, "click LevelingScreen/Continue"},
    {"TheRewardCardBeforeItsScratch", CrawlProfile::LevelUpNext, Then(kTeamMatchPlayed, {"click LevelingScreen/Continue"}),
     "click RewardScreen/Window/Card"},
    {"TheRewardCardScratched", CrawlProfile::LevelUpNext,
     Then(kTeamMatchPlayed, {"click LevelingScreen/Continue", "click RewardScreen/Window/Card 3"}), "RewardScreen/"},
    {"TheTeamMatchResult", CrawlProfile::LevelUpNext,
     Then(kTeamMatchPlayed, {"click LevelingScreen/Continue", "click RewardScreen/Window/Card 3", "play on"}),
     "click End Game/Arcade/"},
    {"TheHotspotsResult", CrawlProfile::Fresh, kHotspotsResult, "click End Game/Challenges/"},
    {"TheMissionsCard", CrawlProfile::Fresh, Then(kHotspotsResult, {"click End Game/Challenges/Stats"}), "Missions"},
    {"AHotspotsTip", CrawlProfile::Fresh, kHotspotsTip, "click Tutorial/Panel/Continue"},
    {"TheFirstStartsTutorialTip", CrawlProfile::FirstStart, {}, "click Tutorial/Panel/Continue"},
    {"ADialog", CrawlProfile::Rich, {"click 3D Menus/Widgets/Reward Box"}, "dialog"},
};

void PrintTo(const WaitingPoint& point, std::ostream* out) { *out << point.name; }

bool Waits(Crawler& crawler, const std::string& mark) {
    if (crawler.Signature().find(mark) != std::string::npos) return true;
    for (const CrawlAction& a : crawler.Actions())
        if (a.Name().find(mark) != std::string::npos) return true;
    return false;
}

class QuitWhileAScreenWaits : public ::testing::TestWithParam<WaitingPoint> {};

TEST_P(QuitWhileAScreenWaits, TheNextStartShowsWhatTheStoreHoldsAndTheStoreWhatTheGameEarned) {
    const WaitingPoint& point = GetParam();
    // The clang-built sanitizer build rounds its own way, so a seeded Hotspots game plays otherwise
    // than the path to its result was written for; the release suite takes those points.
    if (CS_ADDRESS_SANITIZER && std::search(point.path.begin(), point.path.end(), kHotspotsResult.begin(),
                                            kHotspotsResult.end()) != point.path.end())
        GTEST_SKIP() << "the path plays a seeded Hotspots game to its result";
    Crawler crawler(31, point.profile);
    crawler.limits.playOnSeconds = 240.0f;
    ASSERT_TRUE(crawler.Replay(point.path)) << "cut short at " << crawler.path().size() << " steps\n" << crawler.Report();
    ASSERT_TRUE(Waits(crawler, point.mark)) << "not waiting at " << point.name << ": " << crawler.Signature();
    ASSERT_TRUE(crawler.QuitAndStartAgain()) << "the next start did not reach the title\n" << crawler.Report();
    crawler.FindWayHome();
    Summarise(crawler, std::string("journeys-quit-") + point.name);
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
    EXPECT_EQ(crawler.checks().count("the store holds what the game earned"), 1u);
    ExpectTheScreensOfTheTable(crawler, std::string("QuitAt") + point.name);
}

INSTANTIATE_TEST_SUITE_P(Journeys, QuitWhileAScreenWaits, ::testing::ValuesIn(kWaitingPoints),
                         [](const ::testing::TestParamInfo<WaitingPoint>& info) { return std::string(info.param.name); });

// Faults planted in the shipped game that a crawl of CI must report, each with its path. A crawl
// runs as in its own case, with the fault planted and to the step that finds it.

/// Some planted faults lie further than the sanitizer build's crawls reach.
#define SKIP_WHERE_THE_CRAWLS_ARE_SHORT() \
    if (CS_ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer build's crawls stop short of the planted fault"

/// Runs the crawl with the fault planted until the invariant reports it (or the crawl's steps run out).
void ExpectTheCrawlToReport(const ProfileCrawl& crawl, const char* invariant, std::function<void()> plant) {
    Crawler crawler(crawl.seed, crawl.profile);
    crawler.limits.playOnSeconds = 240.0f;
    crawler.planted = std::move(plant);
    crawler.stopAt = invariant;
    crawler.GuidedWalk(crawl.seed, kCrawlSteps, crawl.start);
    const auto found = std::find_if(crawler.failures().begin(), crawler.failures().end(),
                                    [&](const CrawlFailure& f) { return f.invariant == invariant; });
    ASSERT_NE(found, crawler.failures().end()) << "the " << crawl.name << " crawl missed the planted fault";
    std::cout << "the " << crawl.name << " crawl reports, after " << found->path.size() << " steps:\n" << found->Text() << "\n";
}

// Practice's opponents outlive their game: one stays on the title court after a quit.
TEST(Journeys, APracticeBotLeftBehindIsReportedByTheRichCrawl) {
    SKIP_WHERE_THE_CRAWLS_ARE_SHORT();
    ExpectTheCrawlToReport(kProfileCrawls[1], "nothing left on the title court", EveryFrame([copy = Ref<GameObject>()]() mutable {
        // A copy of the first practice bot, made asleep so that the game never counts it among the
        // players it removes; it wakes on the title court.
        if (!copy && GameState::i()->GameType == GameType::Practice && GameState::i()->GameActive)
            for (Bot* bot : FindObjectsOfType<Bot>())
                if (bot->isActiveAndEnabled() && bot->GetComponent<Player>() != GameState::i()->MainPlayer().get()) {
                    bot->gameObject()->SetActive(false);
                    copy = Instantiate(bot->gameObject());
                    bot->gameObject()->SetActive(true);
                    break;
                }
        TitleManager* title = FindObjectOfType<TitleManager>();
        if (copy && !copy->activeSelf() && title && title->state == MenuState::Main) copy->SetActive(true);
    }));
}

// The back key while the main menu comes in (its screen shows 0.25 s after the change) quits the game.
TEST(Journeys, TheBackKeyQuittingWhileTheMainMenuComesInIsReportedByTheRichCrawl) {
    ExpectTheCrawlToReport(kProfileCrawls[1], "only the main menu's back key quits", EveryFrame([] {
        TitleManager* title = FindObjectOfType<TitleManager>();
        if (title && title->state == MenuState::Main && title->panningBetweenScreens && Input::GetKeyDown(KeyCode::Escape))
            AppEvents::quitRequested = true;
    }));
}

// The balls tab keeps the unlock panel of a ball chosen on the page it turned from: no ball is chosen
// now, and its Unlock only clicks.
TEST(Journeys, ADeadUnlockAfterAPageTurnOfTheBallsTabIsReportedByTheBallsTabsCrawl) {
    SKIP_WHERE_THE_CRAWLS_ARE_SHORT();
    Crawler crawler(21, kStoreCrawls[2].profile);
    crawler.planted = EveryFrame([page = -1, cost = 0, level = 0]() mutable {
        BallsScreen* balls = FindObjectOfType<BallsScreen>();
        UnlockScreen* panel = FindObjectOfType<UnlockScreen>();
        CharacterManager* catalogue = OptionalSingleton<CharacterManager>();
        if (!balls || !panel || !catalogue || !balls->Visible()) return;
        if (balls->visiblePage != page && !balls->selectedBall && cost > 0) panel->Show(cost, level);
        page = balls->visiblePage;
        const BallItem* item = balls->selectedBall ? catalogue->BallForID(balls->selectedBall->ballNum) : nullptr;
        cost = item && !catalogue->BallUnlocked(item->id) ? item->cost : 0;
        level = item ? item->level : 0;
    });
    CrawlTheStore(kStoreCrawls[2], crawler);
    const auto found = std::find_if(crawler.failures().begin(), crawler.failures().end(),
                                    [](const CrawlFailure& f) { return f.invariant == "no dead button"; });
    ASSERT_NE(found, crawler.failures().end()) << "the balls tab's crawl missed the planted fault";
    std::cout << "the balls tab's crawl reports:\n" << found->Text() << "\n";
}

TEST(Journeys, EveryShippedScreenHasACrawlThatReachesItOrAReasonNoneCan) {
    std::set<std::string> listed, shipped;
    for (const Reach& r : kReach) {
        listed.insert(r.screen);
        EXPECT_TRUE((r.crawl == nullptr) != (r.whyNot == nullptr)) << r.screen << ": a crawl or a reason, one of them";
    }
    for (const ShippedScreens::Screen& s : ShippedScreens::Get().screens()) shipped.insert(s.Name());
    std::string unlisted, gone;
    for (const std::string& s : shipped)
        if (!listed.count(s)) unlisted += "  " + s + "\n";
    for (const std::string& s : listed)
        if (!shipped.count(s)) gone += "  " + s + "\n";
    EXPECT_EQ(unlisted, "") << "shipped screens with no crawl and no reason";
    EXPECT_EQ(gone, "") << "listed screens the content no longer holds";
}

}  // namespace
}  // namespace cs::test
