/*
 * Runs the game's analytics, adverts, achievements, leaderboards, notifications, store links and
 * connecting banner against scripted platform services. The fixtures build on ServicesWorld: each
 * creates a scripted service, keeps a raw pointer to it and hands ownership to Services, so that a
 * test can set its answers and read back what the game asked of it. Work spread over frames
 * happens when a test steps the world, so many checks come only after a Step or StepSeconds. Tests
 * that depend on the date set LocalClock, and the base fixture clears it again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CheckedPrefs.h"
#include "foundation/CloudPrefs.h"
#include "foundation/LocalClock.h"
#include "foundation/PrefsSandbox.h"
#include "foundation/TimestampManager.h"
#include "menus/RewardScreen.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "online/AchievementManager.h"
#include "online/AdManager.h"
#include "online/ConnectingUI.h"
#include "online/FacebookConnectUI.h"
#include "online/FriendsHighScoreUI.h"
#include "online/LeaderboardManager.h"
#include "online/MatchData.h"
#include "online/MultiplayerManager.h"
#include "online/PlayServicesHighScoreManager.h"
#include "online/PushRewardManager.h"
#include "online/QZVAnalytics.h"
#include "online/ShowGameCenterButton.h"
#include "online/StoreLinks.h"
#include "online/WaitingForOpponentUI.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/ScriptedAdverts.h"
#include "platform/services/ScriptedLeaderboards.h"
#include "platform/services/ScriptedNotifications.h"
#include "platform/services/ScriptedSignIn.h"
#include "platform/services/Services.h"
#include "support/Pointer.h"
#include "ui/UIScreen.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"
#include "ui/UIButton.h"

namespace cs::test {
namespace {

using Kind = RecordingAnalytics::Kind;

/// A fresh store and world with recording analytics.
class ServicesWorld : public ::testing::Test {
public:
    // The sandbox and the world are members, so both exist before this body installs the recorder.
    ServicesWorld() {
        auto recorder = std::make_unique<RecordingAnalytics>();
        // Taken before the move, which leaves the unique_ptr empty.
        analytics = recorder.get();
        Services::Get().SetAnalytics(std::move(recorder));
    }
    // The clock setting is global, so a date fixed by one test would otherwise carry over into the
    // next.
    ~ServicesWorld() override { LocalClock::SetNow(std::nullopt); }

    /// The parameters of the last event of that name, or null.
    const AnalyticsParameters* Last(const std::string& name) const {
        // Searches from the newest call backwards. The pointer leads into the calls list, so it
        // must not be kept across a clear or another tracked event.
        for (auto it = analytics->calls.rbegin(); it != analytics->calls.rend(); ++it)
            if (it->kind == Kind::Event && it->name == name) return &it->parameters;
        return nullptr;
    }

    // Declared before the world so that it is built first and destroyed last: the world's shutdown
    // still runs inside the sandbox.
    PrefsSandbox sandbox;
    TestWorld world;
    // Owned by Services; valid while this recorder is the installed one.
    RecordingAnalytics* analytics = nullptr;
};

// ---- Analytics facade ----

TEST_F(ServicesWorld, EveryEventReachesBothSinksAndScreensReachNeither) {
    QZVAnalytics::TrackScreen("Title");
    QZVAnalytics::TrackEvent("Tutorial Section", {{"Screen", "Shooting"}, {"GameTime", "12.5"}});
    QZVAnalytics::TrackEvent("Show Store");
    // Two events times two sinks; the screen call adds nothing. The assert also guards the
    // indexing below.
    ASSERT_EQ(analytics->calls.size(), 4u);
    const AnalyticsParameters section{{"Screen", "Shooting"}, {"GameTime", "12.5"}};
    // Each event arrives as a pair, first in the Event sink and then in the Custom one.
    const Kind kinds[] = {Kind::Event, Kind::Custom, Kind::Event, Kind::Custom};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(analytics->calls[k].kind, kinds[k]);
        EXPECT_EQ(analytics->calls[k].name, k < 2 ? "Tutorial Section" : "Show Store");
        EXPECT_EQ(analytics->calls[k].parameters, k < 2 ? section : AnalyticsParameters{});
    }
}

TEST_F(ServicesWorld, TheSessionStartsOnlyWithAWellFormedKey) {
    struct Case {
        const char* key;
        bool starts;
    };
    // The second key differs from the first only in letter case, and the third is one digit short.
    for (const Case c : {Case{"CSDESKTOP00000000000", true}, Case{"csdesktop00000000000", false},
                         Case{"CSDESKTOP0000000000", false}}) {
        analytics->calls.clear();
        GameObject* go = GameObject::Create("Analytics");
        // Kept inactive until the key is set, so that the component does not start up with its
        // default key.
        go->SetActive(false);
        go->AddComponent<QZVAnalytics>()->desktopAppKey = c.key;
        go->SetActive(true);
        world.Step();
        EXPECT_EQ(analytics->Count(Kind::Session, ""), c.starts ? 1 : 0) << c.key;
        // Removes the object before the next case, so that one analytics component exists at a
        // time.
        Destroy(go);
        world.Step();
    }
}

// ---- Adverts ----

class Adverts : public ServicesWorld {
public:
    void SetUp() override {
        auto fake = std::make_unique<ScriptedAdverts>();
        // An advert then stays open until the test calls Close, which lets the checks look at the
        // game while it is showing.
        fake->autoClose = false;
        ads = fake.get();
        Services::Get().SetAdverts(std::move(fake));
        // The interstitial cooldown is measured on this clock, so it must stand still unless a
        // test moves it.
        LocalClock::SetNow(LocalDateTime{2026, 6, 1, 12, 0, 0});
        GameObject* go = GameObject::Create("Ads");
        go->AddComponent<TimestampManager>();
        manager = go->AddComponent<AdManager>();
        // Lets the components start before a test uses them.
        world.Step();
    }

    ScriptedAdverts* ads = nullptr;
    AdManager* manager = nullptr;
};

TEST_F(Adverts, ARewardedVideoSilencesAndPausesTheGameAndPaysItsCallbackOnce) {
    // A single key in the list also shows that the service was initialised only once.
    EXPECT_EQ(ads->initKeys, std::vector<std::string>{manager->androidAppKey});
    int grants = 0;
    manager->ShowRewardedVideo([&] { ++grants; }, "TitleRewardBox");
    ASSERT_NE(Last("Show Rewarded Video"), nullptr);
    EXPECT_EQ(Last("Show Rewarded Video")->at("Placement"), "TitleRewardBox");
    // The silence is checked a frame after the request, with the advert still open.
    world.Step();
    EXPECT_TRUE(AdManager::ShowingVideo());
    EXPECT_EQ(static_cast<float>(AudioListener::volume), 0.0f);
    ads->Close();
    world.Step();
    EXPECT_FALSE(AdManager::ShowingVideo());
    EXPECT_EQ(static_cast<float>(AudioListener::volume), 1.0f);
    // The reward comes with the close; while the advert was showing, nothing had been paid.
    EXPECT_EQ(grants, 1);
    // The advert paused the application and resumed it, and the service heard both.
    EXPECT_EQ(ads->pauses, (std::vector<bool>{true, false}));
    // A repeated payout notification grants nothing more.
    ads->rewardedVideoRewardedEvent.Raise("TitleRewardBox");
    EXPECT_EQ(grants, 1);
}

TEST_F(Adverts, OnlyTheLatestCallbackIsHeldAndEveryGameCountsTowardTheNextVideo) {
    int first = 0, second = 0;
    manager->ShowRewardedVideo([&] { ++first; }, "A");
    manager->ShowRewardedVideo([&] { ++second; }, "B");
    // Turned on after both requests, so that neither advert has closed by the time the second
    // callback replaces the first.
    ads->autoClose = true;
    world.Step(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Showing a video sets the count back to zero, which gives the loop below a known start.
    EXPECT_EQ(manager->playsSinceIncentivizedVideoShow, 0);
    for (int k = 0; k < manager->incentivizedVideoDelay; ++k) {
        // Asked before each new game: with k games counted the answer is still no, and it turns to
        // yes exactly when the count reaches incentivizedVideoDelay.
        EXPECT_FALSE(manager->ShouldShowRewardedVideoAd());
        GameManager::newGameEvent.Raise(GameType::Practice);
    }
    EXPECT_TRUE(manager->ShouldShowRewardedVideoAd());
}

TEST_F(Adverts, AnInterstitialWaitsTenMinutesAfterARewardedVideoWasStarted) {
    struct Case {
        int secondsAfterVideo;  ///< -1: no video ever
        bool shown;
    };
    ads->autoClose = true;
    // The first case runs before any video was ever started; a video started this second holds it too.
    for (const Case c : {Case{-1, true}, Case{0, false}, Case{300, false}, Case{599, false}, Case{600, true}}) {
        SCOPED_TRACE(c.secondsAfterVideo);
        // Back to noon for each case, so that the video always starts at the same moment and only
        // the waiting time differs.
        LocalClock::SetNow(LocalDateTime{2026, 6, 1, 12, 0, 0});
        if (c.secondsAfterVideo >= 0) manager->ShowRewardedVideo({}, "TitleRewardBox");
        world.Step(2);
        const int after = c.secondsAfterVideo < 0 ? 0 : c.secondsAfterVideo;
        // 599 seconds become 12:09:59 and 600 become 12:10:00. Without a video the clock stays at
        // noon.
        LocalClock::SetNow(LocalDateTime{2026, 6, 1, 12, after / 60, after % 60});
        // The service counts across all cases, so only the difference belongs to this one.
        const int shownBefore = ads->interstitialsShown;
        // Drops earlier events, so that Last cannot find an advert event from a previous case.
        analytics->calls.clear();
        AdManager::ShowInterstitial("Replay Game");
        EXPECT_EQ(ads->interstitialsShown - shownBefore, c.shown ? 1 : 0);
        if (c.shown) {
            ASSERT_NE(Last("Show Ad"), nullptr);
            EXPECT_EQ(Last("Show Ad")->at("Placement"), "Replay Game");
            EXPECT_EQ(Last("Skip Ad"), nullptr);
        } else {
            ASSERT_NE(Last("Skip Ad"), nullptr);
            // A skipped advert reports the seconds passed since the video started, next to the
            // cooldown, both as text.
            EXPECT_EQ(*Last("Skip Ad"), (AnalyticsParameters{{"Current Time", std::to_string(c.secondsAfterVideo)},
                                                             {"Cooldown Time", "600"}}));
        }
        // Gives the advert time to close before the next case begins.
        world.Step(2);
    }
}

TEST_F(Adverts, AnInterstitialSilencesTheGameThenLoadsTheNextAndAFailedLoadIsReported) {
    AdManager::ShowInterstitial("Replay Game");
    world.Step();
    EXPECT_TRUE(AdManager::ShowingInterstitial());
    EXPECT_EQ(static_cast<float>(AudioListener::volume), 0.0f);
    // Read while the advert is still open, so that the load started by closing it is counted.
    const int loads = ads->loads;
    ads->Close();
    world.Step();
    EXPECT_FALSE(AdManager::ShowingInterstitial());
    EXPECT_EQ(static_cast<float>(AudioListener::volume), 1.0f);
    EXPECT_EQ(ads->loads, loads + 1);  // the next one is cached at once

    // Set while the load started by the close is still pending, so that load fails as well as the
    // one requested below.
    ads->loadError = "No fill";
    world.Step();  // the pending load fails
    AdManager::CacheInterstitial();
    world.Step();
    ASSERT_NE(Last("Show Ad Failed"), nullptr);
    EXPECT_EQ(Last("Show Ad Failed")->at("Description"), "No fill");
}

// ---- Achievements ----

class Achievements : public ServicesWorld {
public:
    // Kept apart from Make so that a test can build a second manager after a restart.
    void SetUp() override { Make(); }
    void Make() {
        GameObject* go = GameObject::Create("Achievements");
        // Inactive while the list is filled, so that the manager finds both achievements when it
        // starts.
        go->SetActive(false);
        manager = go->AddComponent<AchievementManager>();
        for (const char* name : {"250_IN_HOTSPOTS", "WIN_TEAM_MATCH"}) manager->achievements.push_back({name, "", "", 0, false});
        go->SetActive(true);
    }

    AchievementManager* manager = nullptr;
};

TEST_F(Achievements, ProgressIsSavedCheckedAndAHundredCompletesAcrossARestart) {
    struct Case {
        float completion;
        const char* saved;
        int done;
    };
    // The saved text is rounded to a whole number with a thousands separator: 49.6 becomes "50"
    // and 1234.4 becomes "1,234". The cloud flag is set from a hundred upwards. The unfinished
    // case has to come first, because the later ones leave the flag at 1.
    for (const Case c : {Case{49.6f, "50", 0}, Case{1234.4f, "1,234", 1}, Case{100.0f, "100", 1}}) {
        AchievementManager::ReportAchievement("250_IN_HOTSPOTS", c.completion);
        EXPECT_EQ(CheckedPrefs::GetString("Achievement-250_IN_HOTSPOTS"), c.saved);
        EXPECT_EQ(CloudPrefs::GetInt("250_IN_HOTSPOTS", 0), c.done);
    }
    EXPECT_FALSE(manager->GetAchievement("250_IN_HOTSPOTS")->completed);  // this run keeps saving

    // The old manager must be gone before Make creates the next one.
    Destroy(manager->gameObject());
    world.Step();
    sandbox.Restart();
    Make();
    // The new manager takes this from the saved progress, since Make adds the entry as not
    // completed.
    EXPECT_TRUE(manager->GetAchievement("250_IN_HOTSPOTS")->completed);
    EXPECT_FALSE(manager->GetAchievement("WIN_TEAM_MATCH")->completed);
    AchievementManager::ReportAchievement("250_IN_HOTSPOTS", 20.0f);
    // Once completed, a lower report no longer overwrites the saved value.
    EXPECT_EQ(CheckedPrefs::GetString("Achievement-250_IN_HOTSPOTS"), "100");
}

TEST_F(Achievements, AnUnknownNameIsLoggedAndSavesNothing) {
    AchievementManager::ReportAchievement("1000_IN_HOTSPOTS", 100.0f);
    EXPECT_TRUE(world.log().Contains("Can't find achievement with name: 1000_IN_HOTSPOTS"));
    EXPECT_FALSE(CloudPrefs::HasKey("1000_IN_HOTSPOTS"));
    // The lookup returns null and logs a text of its own, different from the one the report wrote.
    EXPECT_EQ(manager->GetAchievement("1000_IN_HOTSPOTS"), nullptr);
    EXPECT_TRUE(world.log().Contains("Achievement not found: 1000_IN_HOTSPOTS"));
}

// ---- Leaderboards and friends' scores ----

class Scores : public ServicesWorld {
public:
    void SetUp() override {
        auto boards = std::make_unique<ScriptedLeaderboards>();
        service = boards.get();
        Services::Get().SetLeaderboards(std::move(boards));
        auto signIn = std::make_unique<ScriptedSignIn>();
        player = signIn.get();
        // The id matches the "me" entries below, which is how the player's own score is told from
        // those of friends.
        player->player = {"me", "Me"};
        Services::Get().SetSignIn(std::move(signIn));
        GameObject* go = GameObject::Create("Scores");
        leaderboards = go->AddComponent<LeaderboardManager>();
        // Game code uses the first name and the service the second; the tests check that one is
        // translated into the other.
        leaderboards->leaderboards.push_back({"HOTSPOTS_SCORE", "CgkHotspots", "", 0});
        friends = go->AddComponent<PlayServicesHighScoreManager>();
        updated = Subscription(PlayServicesHighScoreManager::scoresUpdated, [this] { ++updates; });
    }
    // The player string serves as both id and display name.
    static LeaderboardEntry Entry(const char* player, int64_t value) { return {"CgkHotspots", player, player, value}; }
    // Turns entries into text such as "B 900", so that one comparison covers players, values and
    // order.
    static std::vector<std::string> Players(const std::vector<LeaderboardEntry>& list) {
        std::vector<std::string> out;
        for (const LeaderboardEntry& e : list) out.push_back(e.playerId + " " + std::to_string(e.value));
        return out;
    }

    ScriptedLeaderboards* service = nullptr;
    ScriptedSignIn* player = nullptr;
    LeaderboardManager* leaderboards = nullptr;
    PlayServicesHighScoreManager* friends = nullptr;
    // The callback captures this, so the subscription is a member and ends with the fixture.
    Subscription updated;
    int updates = 0;
};

TEST_F(Scores, ScoresGoInNarrowedTo32BitsUnderTheServiceIdAndAnUnknownBoardDoesNothing) {
    struct Case {
        int64_t score;
        int64_t submitted;
    };
    // Scores are cut to their low 32 bits, read as signed: 2147483648 wraps to -2147483648, and
    // 2^32 + 5 leaves 5.
    const Case cases[] = {{70000, 70000}, {2147483647, 2147483647}, {2147483648LL, -2147483648LL}, {(1LL << 32) + 5, 5}};
    for (const Case& c : cases) leaderboards->ReportScore(c.score, "HOTSPOTS_SCORE");
    // Has to hold before the loop indexes the submitted list.
    ASSERT_EQ(service->submitted.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(service->submitted[k].leaderboardId, "CgkHotspots");
        EXPECT_EQ(service->submitted[k].value, cases[k].submitted);
        EXPECT_EQ(service->submitted[k].tag, "");
    }
    leaderboards->ShowLeaderboard("HOTSPOTS_SCORE");
    EXPECT_EQ(service->shown, std::vector<std::string>{"CgkHotspots"});

    leaderboards->ReportScore(10, "HORSE_SCORE");
    leaderboards->ShowLeaderboard("HORSE_SCORE");
    EXPECT_EQ(service->submitted.size(), std::size(cases));
    EXPECT_EQ(service->shown.size(), 1u);
    // Logged once for the report and once for the attempt to show the board.
    EXPECT_EQ(world.log().Count("Leaderboard not found: HORSE_SCORE"), 2);
}

TEST_F(Scores, TheNativeLeaderboardButtonOpensTheHotspotsBoard) {
    GameObject* go = GameObject::Create("Native Leaderboard");
    go->AddComponent<ShowGameCenterButton>();
    // Calls the component by method name, so the test needs no camera or pointer. RequireReceiver
    // makes a missing handler count as an error.
    world.In([&] { SendMessage(go, "ButtonPressed", {}, SendMessageOptions::RequireReceiver); });
    EXPECT_EQ(service->shown, std::vector<std::string>{"CgkHotspots"});
}

TEST_F(Scores, FriendsAreLoadedOnceSignedInSortedWithoutRepeatsAndCutAroundThePlayer) {
    // A appears twice, and the result below keeps 500: the first entry counts, not the higher one.
    service->entries["CgkHotspots"] = {Entry("A", 500), Entry("B", 900), Entry("A", 700), Entry("me", 800)};
    friends->UpdateScores({"CgkHotspots"});
    world.Step(3);
    EXPECT_TRUE(service->loads.empty());  // not signed in: still waiting
    // The request made earlier is still waiting and goes out now; it is not repeated.
    player->SetSignedIn(true);
    world.Step(2);
    ASSERT_EQ(service->loads.size(), 1u);
    EXPECT_EQ(service->loads[0].scope, LeaderboardTimeScope::AllTime);
    EXPECT_EQ(service->loads[0].collection, LeaderboardCollection::Social);
    EXPECT_EQ(updates, 1);

    struct Case {
        int maxCount;
        std::vector<std::string> players;
    };
    // -1 means no limit. With room for one, the player stays although B scored higher, because the
    // cut is made around the player and not from the top.
    for (const Case& c : {Case{-1, {"B 900", "me 800", "A 500"}}, Case{2, {"B 900", "me 800"}}, Case{1, {"me 800"}}})
        EXPECT_EQ(Players(friends->AllScorers("CgkHotspots", c.maxCount)), c.players) << c.maxCount;
    EXPECT_TRUE(friends->AllScorers("Other", -1).empty());
}

TEST_F(Scores, EachLoadReplacesTheFriendsOfItsBoard) {
    player->SetSignedIn(true);
    service->entries["CgkHotspots"] = {Entry("A", 500), Entry("B", 900), Entry("me", 800)};
    for (int load = 0; load < 3; ++load) {
        friends->UpdateScores({"CgkHotspots"});
        world.Step(2);
    }
    // Two after three loads of the same entries: A and B are not added again, and the player's own
    // score is not kept among the friends.
    EXPECT_EQ(friends->friendlyLeaderboardsDict["CgkHotspots"].size(), 2u);
    service->entries["CgkHotspots"] = {Entry("B", 950), Entry("me", 800)};
    friends->UpdateScores({"CgkHotspots"});
    world.Step(2);
    // A is missing from the last load, so the old score disappears as well.
    EXPECT_EQ(Players(friends->AllScorers("CgkHotspots", -1)), (std::vector<std::string>{"B 950", "me 800"}));
    // Three loads in the loop and one after it, each raising the event once.
    EXPECT_EQ(updates, 4);
}

TEST_F(Scores, AnEmptyOrFailedLoadIsNotADeliveryAndRaisesNothing) {
    player->SetSignedIn(true);
    friends->UpdateScores({"CgkHotspots"});  // no entries at all
    world.Step(2);
    EXPECT_EQ(updates, 0);
    // An empty result does not count as delivered, so the board is still marked as being
    // retrieved.
    EXPECT_EQ(friends->retrievingScoreboards, 1);

    service->failLoads = true;
    friends->UpdateScores({"CgkHotspots"});
    world.Step(2);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(world.log().Contains("loadScoresFailed: CgkHotspots Scripted failure"));
}

// ---- Push rewards ----

class PushRewards : public ServicesWorld {
public:
    void SetUp() override {
        auto fake = std::make_unique<ScriptedNotifications>();
        notifications = fake.get();
        Services::Get().SetNotifications(std::move(fake));
        reward = GameObject::Create("Rewards")->AddComponent<RewardScreen>();
        GameObject* go = GameObject::Create("Push");
        // Inactive until the notification is in the list, so that the manager finds it when it
        // starts.
        go->SetActive(false);
        push = go->AddComponent<PushRewardManager>();
        Notification n;
        n.identifier = "GIVE_REWARD";
        // A day in minutes; the service is given seconds.
        n.minutes = 1440;
        n.title = "Courtside";
        n.subTitle = "Free reward";
        n.pushMessage = "Your free reward is waiting!";
        push->notifications.push_back(n);
        go->SetActive(true);
        world.Step();
    }

    ScriptedNotifications* notifications = nullptr;
    RewardScreen* reward = nullptr;
    PushRewardManager* push = nullptr;
};

TEST_F(PushRewards, EveryGameSchedulesTheRewardADayAheadAndAnUnknownOneNothing) {
    for (int game = 0; game < 3; ++game) {
        push->CancelLocalNotifications();
        push->ScheduleLocalNotifications("GIVE_REWARD");
    }
    // The scripted service keeps a record of each request, so the cancels in between do not
    // shorten this list.
    ASSERT_EQ(notifications->scheduled.size(), 3u);
    const ScheduledNotification& n = notifications->scheduled[0];
    // 1440 minutes * 60.
    EXPECT_EQ(n.fireTime, 86400);
    EXPECT_EQ(n.title, "Courtside");
    EXPECT_EQ(n.subtitle, "Free reward");
    EXPECT_EQ(n.text, "Your free reward is waiting!");
    EXPECT_EQ(n.extraData, "");
    EXPECT_EQ(n.requestCode, -1);

    push->ScheduleLocalNotifications("DAILY");
    EXPECT_EQ(notifications->scheduled.size(), 3u);
    EXPECT_TRUE(world.log().Contains("Unable to find notification with id: DAILY"));
    // Looked up by message text, which is also what the service reports as the source of an
    // opening. The result points into the manager's list, so growing that list can invalidate it.
    EXPECT_EQ(push->GetNotificationWithBody("Your free reward is waiting!"), &push->notifications[0]);
}

TEST_F(PushRewards, OpeningFromANotificationSetsTheFlagAndTheCheckRoutineGrantsOnce) {
    notifications->openedFrom = "Your free reward is waiting!";
    push->CheckForLocalNotifications();
    world.Step();
    EXPECT_EQ(notifications->checks, 1);
    // The check only raises the flag; the reward itself is left to the routine started below.
    EXPECT_TRUE(push->gotNotification);
    EXPECT_FALSE(reward->Visible());  // nothing starts the check routine in play

    push->StartRoutine("CheckForNotificationsHelper", push->CheckForNotificationsHelper());
    world.StepSeconds(0.5f);
    // The routine lowers the flag when it grants, which keeps the longer wait below from bringing
    // the screen back.
    EXPECT_FALSE(push->gotNotification);
    EXPECT_TRUE(reward->Visible());
    reward->Hide();
    world.StepSeconds(1.0f);
    EXPECT_FALSE(reward->Visible());
}

// ---- Store links ----

class StoreLinks : public ServicesWorld {
public:
    void SetUp() override {
        auto opener = std::make_unique<RecordingUrlOpener>();
        urls = opener.get();
        Services::Get().SetUrlOpener(std::move(opener));
    }
    RecordingUrlOpener* urls = nullptr;
};

TEST_F(StoreLinks, EachButtonClickOpensItsStorePageAndTheOtherGamesAreReported) {
    ASSERT_TRUE(world.Load("OnlineServices"));
    world.In([] { UIScreen::Show("Links"); });
    // Lets the screen come in before positions are read from it.
    world.StepSeconds(0.3f);
    const Camera* camera = world.Find("UI Camera")->GetComponent<Camera>();
    for (const char* name : {"Links/Rate Us", "Links/Quennet", "Links/Marrowick"}) {
        // Worked out from the object's place on the UI camera, so the click follows the layout of
        // the scene.
        const Vector2 at = Pointer::On(camera, world.Find(name));
        world.In([&] { Pointer::Press(at); });
        // Press and release fall in separate frames, as they do for a real click.
        world.Step();
        world.In([&] { Pointer::Release(at); });
        world.Step();
    }
    EXPECT_EQ(urls->opened, (std::vector<std::string>{"https://store.example/details?id=com.qzv.courtside",
                                                      "https://store.example/details?id=com.qzv.quennet",
                                                      "https://store.example/details?id=com.qzv.marrowick&hl=en"}));
    // Each of the two games is checked in a different sink, which covers both between them.
    EXPECT_EQ(analytics->Count(Kind::Event, "Quennet"), 1);
    EXPECT_EQ(analytics->Count(Kind::Custom, "Marrowick"), 1);
    ASSERT_NE(Last("Quennet"), nullptr);
    EXPECT_TRUE(Last("Quennet")->empty());
}

TEST_F(StoreLinks, OnlyWebAddressesOpen) {
    TempFolder content;
    std::filesystem::create_directories(content.path() + "/settings");
    std::ofstream(content.path() + "/settings/links.json")
        << R"j({"web": "https://store.example/details?id=a", "plain": "http://store.example/?id=b",)j"
        << R"j( "script": "javascript:alert(1)", "file": "file:///etc/passwd", "market": "market://details?id=c",)j"
        << R"j( "number": 7})j";
    // From here on links are looked up in the temporary file, so the cases do not depend on the
    // game's own settings.
    ContentLibrary::Get().SetRoot(content.path());
    struct Case {
        const char* key;
        bool opens;
    };
    // Only http and https pass. Other schemes, a value that is not a string and a key that does
    // not exist all return false.
    for (const Case c : {Case{"web", true}, Case{"plain", true}, Case{"script", false}, Case{"file", false},
                         Case{"market", false}, Case{"number", false}, Case{"missing", false}})
        EXPECT_EQ(OpenStoreLink(c.key), c.opens) << c.key;
    // Refused addresses do not reach the opener at all.
    EXPECT_EQ(urls->opened.size(), 2u);
    EXPECT_TRUE(world.log().Contains("Refused to open URL: javascript:alert(1)"));
}

TEST_F(StoreLinks, TheGamesAddressesAreStorePagesWithTheirPackageIds) {
    // Set explicitly, because the test before this one points the same library at a temporary
    // folder.
    ContentLibrary::Get().SetRoot(ContentDir());
    for (const char* key : {"rateUs", "quennet", "marrowick"}) {
        const std::string address = StoreLinkAddress(key);
        EXPECT_TRUE(UrlOpener::IsAllowed(address)) << key;
        EXPECT_NE(address.find("?id="), std::string::npos) << key;
    }
    EXPECT_NE(StoreLinkAddress("marrowick").find("hl=en"), std::string::npos);
}

// ---- Connecting banner ----

class Connecting : public ServicesWorld {
public:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the pointers below are not
        // used unset.
        ASSERT_TRUE(world.Load("OnlineServices"));
        banner = world.Find("Connecting UI")->GetComponent<ConnectingUI>();
        plate = world.Find("Connecting UI/Plate")->GetComponent<Renderer>();
        text = world.Find("Connecting UI/Text")->GetComponent<TextMesh>();
        world.Step();
    }
    // Asks the plate and not the banner, because the plate is still drawn while the banner slides
    // out.
    bool Shown() const { return plate->enabledSelf(); }

    ConnectingUI* banner = nullptr;
    Renderer* plate = nullptr;
    TextMesh* text = nullptr;
};

TEST_F(Connecting, MatchmakingShowsTheSearchAndAConnectReplacesIt) {
    EXPECT_FALSE(banner->Visible());
    EXPECT_FALSE(Shown());
    MultiplayerManager::connectingEvent.Raise();
    // No step comes between the event and this check: the banner shows from within the Raise.
    EXPECT_TRUE(banner->Visible());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(text->text(), "SEARCHING FOR PLAYERS...");
    world.StepSeconds(0.5f);
    EXPECT_EQ(banner->transform()->position(), banner->startPos);  // slid in to rest

    // A direct Show replaces the text and starts the slide again, while the event leaves a visible
    // banner as it is.
    banner->Show("CONNECTING TO PLAYER...");
    MultiplayerManager::connectingEvent.Raise();  // already showing: the text stays
    EXPECT_EQ(text->text(), "CONNECTING TO PLAYER...");
    world.Step();
    EXPECT_GT(banner->transform()->position().y, banner->startPos.y);  // sliding in again from above
}

TEST_F(Connecting, EveryMomentOfTheFlowHidesAVisibleBanner) {
    struct Case {
        const char* moment;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*raise)();
    };
    const Case cases[] = {{"leave", [] { MultiplayerManager::leaveEvent.Raise(); }},
                          {"main menu", [] { TitleManager::mainMenuShownEvent.Raise(); }},
                          {"new game", [] { GameManager::newGameEvent.Raise(GameType::ShootoutMP); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        banner->Show("SEARCHING FOR PLAYERS...");
        // Waits for the slide in to finish, so that each case hides a banner at rest.
        world.StepSeconds(0.5f);
        c.raise();
        world.StepSeconds(0.2f);
        EXPECT_TRUE(Shown());  // sliding out
        // Half a second after the event in all; by then the slide out has ended and the plate is
        // off.
        world.StepSeconds(0.3f);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(banner->Visible());
        // Hiding puts the banner back at its resting place, so the next Show does not start from
        // where the slide ended.
        EXPECT_EQ(banner->transform()->position(), banner->startPos);
    }
}

TEST_F(Connecting, ASearchRightAfterAResetKeepsTheBannerUp) {
    banner->Show("SEARCHING FOR PLAYERS...");
    world.StepSeconds(0.5f);
    // A new matchmaking resets the online manager first, then searches.
    MultiplayerManager::leaveEvent.Raise();
    MultiplayerManager::connectingEvent.Raise();
    // Longer than a full slide out, so a hide left running by the leave event would have switched
    // the plate off by now.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(banner->Visible());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(banner->transform()->position(), banner->startPos);
}

// ---- Social stubs ----

TEST_F(ServicesWorld, TheSocialStubsLoadAndAnswerAsTheScenesExpect) {
    ASSERT_TRUE(world.Load("OnlineServices"));
    world.Step();
    EXPECT_EQ(world.log().ErrorCount(), 0);
    Renderer* waiting = world.Find("Waiting")->GetComponent<Renderer>();
    // Hidden until Show is called, even though the scene has been loaded and stepped.
    EXPECT_FALSE(waiting->enabledSelf());
    world.Find("Waiting")->GetComponent<WaitingForOpponentUI>()->Show();
    EXPECT_TRUE(waiting->enabledSelf());
    EXPECT_TRUE(world.Find("Active Games")->GetComponent<UIButton>()->Visible());

    // Runs through world.In because the lookup searches the current scene.
    FacebookConnectUI* connect = world.In([] { return FacebookConnectUI::i(); });
    ASSERT_NE(connect, nullptr);
    // Both answers must close the screen, so it is shown afresh for each.
    for (const char* answer : {"SkipPressed", "ConnectPressed"}) {
        connect->Show();
        connect->SetText("Play with friends");
        EXPECT_TRUE(connect->Visible());
        EXPECT_EQ(world.Find("Facebook Connect/Body")->GetComponent<TextMesh>()->text(), "Play with friends");
        world.In([&] { SendMessage(connect->gameObject(), answer, {}, SendMessageOptions::RequireReceiver); });
        // Time for the screen to go out after the answer.
        world.StepSeconds(0.5f);
        EXPECT_FALSE(connect->Visible()) << answer;
    }
    EXPECT_NE(world.In([] { return FriendsHighScoreUI::i(); }), nullptr);
}

TEST_F(ServicesWorld, MissingStubScreensLogTheirFixedTexts) {
    // No scene has been loaded, so both lookups find nothing, return null and write their text to
    // the log.
    world.In([] {
        EXPECT_EQ(FacebookConnectUI::i(), nullptr);
        EXPECT_EQ(FriendsHighScoreUI::i(), nullptr);
    });
    EXPECT_TRUE(world.log().Contains("Error: There needs to be exactly one FacebookConnectUI in the scene."));
    EXPECT_TRUE(world.log().Contains("Error: There needs to be exactly one HighScoresScreen in the scene."));
}

TEST(MatchDataRecord, BytesCarryTheGameTypePlayersAndTurns) {
    MatchData match;
    match.gameType = GameType::HorseMP;
    match.turns = {{"p1", "3"}, {"p2", "H"}};
    const std::vector<uint8_t> bytes = match.ToBytes();
    // The bytes are JSON text; parse throws on anything malformed, which fails the test.
    const nlohmann::json back = nlohmann::json::parse(bytes.begin(), bytes.end());
    EXPECT_EQ(back.at("gameType"), static_cast<int>(GameType::HorseMP));
    // The test does not set this number; the record supplies it beside its two turns.
    EXPECT_EQ(back.at("playerCount"), 2);
    ASSERT_EQ(back.at("turns").size(), 2u);
    EXPECT_EQ(back.at("turns")[1].at("playerIdentifier"), "p2");
    // Scores travel as text, so a letter is as valid as a number.
    EXPECT_EQ(back.at("turns")[1].at("score"), "H");
}

}  // namespace
}  // namespace cs::test
