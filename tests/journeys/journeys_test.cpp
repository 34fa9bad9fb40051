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
#include "players/Player.h"
#include "support/Crawler.h"
#include "support/GlWindow.h"
#include "support/ShippedScreens.h"
#include "platform/content/Register.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs {

/// A planted fault: a button handler that plays the interface's click sound and does nothing else.
class ClickOnly : public Script {
    CS_COMPONENT(ClickOnly, Script)
public:
    void Pressed() {
        if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    }
    static void Messages(MessageMap<ClickOnly>& m) { m.On<&ClickOnly::Pressed>("Pressed"); }
};
CS_REGISTER_COMPONENT(ClickOnly)

}  // namespace cs

namespace cs::test {
namespace {

// The sanitizer build runs some five to ten times slower: it crawls less far.
#if CS_ADDRESS_SANITIZER
constexpr int kDepth = 1, kWalks = 1, kWalkSteps = 40, kCrawlSteps = 60, kProbeDepth = 1, kProbes = 3;
#else
constexpr int kDepth = 2, kWalks = 2, kWalkSteps = 150, kCrawlSteps = 250, kProbeDepth = 1, kProbes = 1000;
#endif

void Summarise(const Crawler& crawler, const std::string& name) {
    crawler.WriteGraph(GalleryDir(), name);
    std::cout << name << ": " << crawler.StateCount() << " states, " << crawler.EdgeCount() << " actions, "
              << crawler.ChecksRun() << " checks that applied\n";
    for (const auto& [invariant, count] : crawler.checks()) std::cout << "  " << invariant << ": " << count << "\n";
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

const ProfileCrawl kProfileCrawls[] = {
    {CrawlProfile::Fresh, "Fresh", 11, kTeamMatchStats},
    {CrawlProfile::Rich, "Rich", 12, {}},
    {CrawlProfile::LevelUpNext, "OneGameShortOfALevelUp", 13, kTeamMatch},
    {CrawlProfile::MidSeries, "MidTeamMatchSeries", 14, kTeamMatch},
    {CrawlProfile::AllUnlocked, "EverythingUnlocked", 15, {}},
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
    {"Hangar: End Game/Online", nullptr, "an online result needs a second player: the crawls' room has nobody in it"},
    {"Hangar: Level Completed", nullptr, "nothing in the game opens it"},
    {"Hangar: Scoreboard Anchor/Scoreboard", "Fresh", nullptr},
    {"Hangar: LevelingScreen", "OneGameShortOfALevelUp", nullptr},
    {"Hangar: RewardScreen", "OneGameShortOfALevelUp", nullptr},
    {"Hangar: HUD/Header Anchor/Header", "Fresh", nullptr},
    {"Hangar: One Button Dialog", "Fresh", nullptr},
    {"Hangar: Two Button Dialog", "Rich", nullptr},
    {"Hangar: 3D Menus/Main", "Fresh", nullptr},
    {"Hangar: 3D Menus/Widgets", "Fresh", nullptr},
    {"Hangar: Menus/Arcade", "Fresh", nullptr},
    {"Hangar: Menus/Multiplayer", "Fresh", nullptr},
    {"Hangar: Menus/Hotspots", "Fresh", nullptr},
    {"Hangar: Menus/Stats", "Fresh", nullptr},
    {"Hangar: Menus/Settings", "Fresh", nullptr},
    {"Hangar: Menus/More Games", "Fresh", nullptr},
    {"Hangar: Menus/Missions", nullptr, "on the title court the missions card offers no button (its Continue is Court Base's)"},
    {"Hangar: Menus/Store/Header", "Rich", nullptr},
    {"Hangar: Menus/Store/Subheader", "OneGameShortOfALevelUp", nullptr},
    {"Hangar: Menus/Store/Teams", "Rich", nullptr},
    {"Hangar: Menus/Store/Shoes", "Rich", nullptr},
    {"Hangar: Menus/Store/Balls", "OneGameShortOfALevelUp", nullptr},
    {"Hangar: Menus/Store/Dunks", "Rich", nullptr},
    {"Hangar: Menus/Store/Unlock Panel", "Rich", nullptr},
    {"Hangar: Menus/Store/Unlock Dunk Panel", "Rich", nullptr},
    {"Hangar: Menus/Store/Attributes", "EverythingUnlocked", nullptr},
    {"Hangar: Back Button", "Fresh", nullptr},
    {"Court Base: HUD/Header Anchor/Header", "MidTeamMatchSeries", nullptr},
    {"Court Base: Team Match UI/Screens/Team Match Screen", "Fresh", nullptr},
    {"Court Base: Team Match UI/Screens/Team Match End Screen", "MidTeamMatchSeries", nullptr},
    {"Court Base: Tutorial", nullptr, "the tutorial runs on the title court"},
    {"Court Base: Pause", "Fresh", nullptr},
    {"Court Base: Stats", "Fresh", nullptr},
    {"Court Base: End Game/Arcade", "MidTeamMatchSeries", nullptr},
    {"Court Base: End Game/Challenges", nullptr, "Hotspots runs on the title court: Court Base shows no Hotspots result"},
    {"Court Base: End Game/Online", nullptr, "an online result needs a second player: the crawls' room has nobody in it"},
    {"Court Base: Missions", nullptr, "a mission card shows with a Hotspots result, which Court Base never has"},
    {"Court Base: Level Completed", nullptr, "nothing in the game opens it"},
    {"Court Base: Scoreboard", nullptr, "Hotspots runs on the title court: Court Base shows no Hotspots board"},
    {"Court Base: LevelingScreen", "MidTeamMatchSeries", nullptr},
    {"Court Base: RewardScreen", "OneGameShortOfALevelUp", nullptr},
};

void CrawlFrom(const ProfileCrawl& crawl) {
    Crawler crawler(crawl.seed, crawl.profile);
    crawler.limits.playOnSeconds = 240.0f;
    crawler.GuidedWalk(crawl.seed, kCrawlSteps, crawl.start);
    const std::string name = std::string("journeys-") + crawl.name;
    Summarise(crawler, name);
    std::map<std::string, std::string> whyNot;
    for (const Reach& r : kReach) whyNot[r.screen] = r.whyNot ? r.whyNot : std::string("reached by the ") + r.crawl + " crawl";
    std::cout << crawler.ReachReport(whyNot);
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
#if !CS_ADDRESS_SANITIZER
    std::string missed;
    for (const Reach& r : kReach)
        if (r.crawl && r.crawl == std::string(crawl.name) && !crawler.reached().count(r.screen)) missed += std::string("  ") + r.screen + "\n";
    EXPECT_EQ(missed, "") << "screens this crawl no longer reaches";
#endif
}

TEST(Journeys, CrawlFromAFreshPlayerReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[0]); }
TEST(Journeys, CrawlFromARichPlayerReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[1]); }
TEST(Journeys, CrawlFromAPlayerOneGameShortOfALevelUpReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[2]); }
TEST(Journeys, CrawlFromAPlayerMidTeamMatchSeriesReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[3]); }
TEST(Journeys, CrawlFromAPlayerWithEverythingUnlockedReachesItsScreensAndKeepsTheInvariants) { CrawlFrom(kProfileCrawls[4]); }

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

// The sharper invariants, each on a planted fault: a crawler that cannot fail is no check.

// A button whose press only plays the interface's own click sound is dead, whatever it sends.
TEST(Journeys, APressThatOnlyClicksIsADeadButton) {
    for (const bool planted : {false, true}) {
        Crawler crawler;
        if (planted)
            crawler.planted = [] {
                UIButton* scores = GameObject::Find("3D Menus/Main/Scores")->GetComponent<UIButton>();
                scores->gameObject()->AddComponent<ClickOnly>();
                scores->target = scores->gameObject();
                scores->messageName = "Pressed";
            };
        ASSERT_TRUE(crawler.Open());
        crawler.Do(CrawlAction::Parse("click 3D Menus/Main/Scores"));
        const bool reported = std::any_of(crawler.failures().begin(), crawler.failures().end(),
                                          [](const CrawlFailure& f) { return f.invariant == "no dead button"; });
        EXPECT_EQ(reported, planted) << (planted ? "a Scores button that only clicks" : "the Scores button as shipped") << "\n"
                                     << crawler.Report();
    }
    // A walk's step toward a state seen before may name a button this one does not offer: nothing is
    // pressed, so nothing is dead.
    Crawler crawler;
    ASSERT_TRUE(crawler.Open());
    crawler.Do(CrawlAction::Parse("click Menus/Store/Unlock Panel/Unlock Button"));
    EXPECT_TRUE(crawler.failures().empty()) << crawler.Report();
}

// Whenever the title's main menu shows, what a fresh start shows stands on the court and nothing more,
// after menus alone too.
TEST(Journeys, AnythingAGameOrTheStoreLeftIsFoundWheneverTheMainMenuShows) {
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"nothing planted", [] {}},
        {"a copy of the title's player", [] {
             Player* title = GameState::i()->MainPlayer().get();
             if (!title) title = FindObjectOfType<Player>();
             Instantiate(title->gameObject());
         }},
    };
    for (const Case& c : cases) {
        Crawler crawler;
        crawler.planted = c.plant;
        ASSERT_TRUE(crawler.Open());
        for (const char* step : {"click 3D Menus/Main/Settings", "click Menus/Settings/Done"}) crawler.Do(CrawlAction::Parse(step));
        const bool reported = std::any_of(crawler.failures().begin(), crawler.failures().end(),
                                          [](const CrawlFailure& f) { return f.invariant == "nothing left on the title court"; });
        EXPECT_EQ(reported, std::string(c.what) != "nothing planted") << c.what << "\n" << crawler.Report();
    }
}

// Each check is counted where it applied: a menu and back checks no game, no dialog, no purchase.
TEST(Journeys, EachCheckIsCountedOnlyWhereItApplied) {
    Crawler crawler;
    ASSERT_TRUE(crawler.Open());
    crawler.Do(CrawlAction::Parse("click 3D Menus/Main/Settings"));
    crawler.Do(CrawlAction::Parse("click Menus/Settings/Done"));
    crawler.Do(CrawlAction::Parse("tab"));
    const std::map<std::string, size_t> expected = {
        {"no error line in the log", 3},         // every step
        {"no dead button", 2},                   // the two clicks
        {"a menu offers a way back", 1},         // the settings
        {"the main menu stands alone", 2},       // after Done and after the Tab
        {"nothing left on the title court", 2},  // the same two
    };
    EXPECT_EQ(crawler.checks(), expected);
    EXPECT_EQ(crawler.ChecksRun(), 10u);
}

}  // namespace
}  // namespace cs::test
