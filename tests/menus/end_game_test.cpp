/*
 * Checks what the results screen shows, pays, saves and reports once a game is over. The arcade
 * tests let a robot play a match to its buzzer with scores forced in just before it, and follow
 * the chain from level bar to reward window or results. The fixture tests open the results
 * directly inside a practice game, so they can pick the game type and the scores. What happened is
 * read back from text meshes under "End Game/", from the wallet, from saved preferences and from
 * the recorded analytics calls. Time has to be run between an action and its check, because the
 * coin count is held back for a while after the screen opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/LocalHighScoreManager.h"
#include "menus/CurrencyManager.h"
#include "menus/EndGamePlayer.h"
#include "menus/EndGameScreen.h"
#include "modes/HotspotsGameManager.h"
#include "menus/LevelingScreen.h"
#include "menus/MissionsScreen.h"
#include "menus/Scoreboard.h"
#include "menus/RewardScreen.h"
#include "online/MultiplayerManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"
#include "support/FixedLocalClock.h"
#include "support/GameWorld.h"
#include "online/AdManager.h"
#include "support/UiClick.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace cs::test {
namespace {

std::string Text(TestWorld& w, const std::string& path) {
    GameObject* go = w.Find("End Game/" + path);
    TextMesh* t = go ? go->GetComponent<TextMesh>() : nullptr;
    return t ? t->text() : "<none>";
}

// Unlike Text, this does not check its lookups: the panel must exist and carry a UIScreen.
bool PanelShown(TestWorld& w, const char* panel) {
    return w.Find(std::string("End Game/") + panel)->GetComponent<UIScreen>()->Visible();
}

/// The parameters of the last event of that name.
AnalyticsParameters LastEvent(const RecordingAnalytics* a, const std::string& name) {
    // Stays empty when no event of that name was recorded; callers that look up keys should rule
    // that out first.
    AnalyticsParameters out;
    // There is no early exit: a later match overwrites an earlier one, which is what makes the
    // result the last event.
    for (const RecordingAnalytics::Call& c : a->calls)
        if (c.kind == RecordingAnalytics::Kind::Event && c.name == name) out = c.parameters;
    return out;
}

/// A short team-match game played by the robot, with the scores set just before the buzzer.
void PlayToTheEnd(GameWorld& w, int left, int right) {
    // The length is set before the game goes active. An 8 s match fits well inside the 15 s limit
    // of the wait for the buzzer below.
    w.gm()->arcadeGameLength = 8.0f;
    w.playing = true;
    // A failed ASSERT in here returns from this helper only; the calling test carries on and meets
    // its own waits.
    ASSERT_TRUE(w.RunUntilActive());
    ASSERT_TRUE(w.RunUntil([&] { return w.court()->GameClock() < 0.3f; }, 15.0f));
    w.court()->SetLeftScore(left);
    w.court()->SetRightScore(right);
}

// In a game on the court, a replay within ten minutes of a rewarded video shows no advert: the video's
// time stamp is read there as on the title. A video watched this very second holds it as well, and so
// does a clock set back past the video.
TEST(EndGameReplay, AReplayWithinTenMinutesOfARewardedVideoShowsNoAdvert) {
    struct Case {
        int secondsAfterVideo;  ///< negative: the clock was set back
        int reported;           ///< the time since the video the skip reports
    };
    // 300 s is five minutes, well inside the ten, and is reported as it is. With the clock an hour
    // back the difference would be -3600, and the report must read 0 instead.
    for (const Case c : {Case{300, 300}, Case{0, 0}, Case{-3600, 0}}) {
        SCOPED_TRACE(c.secondsAfterVideo);
        // Declared before the world, so the clock is in place while the world is built and
        // outlives it.
        FixedLocalClock clock;
        GameWorld w(GameType::Practice);
        ASSERT_TRUE(w.RunUntilActive());
        w.In([] { AdManager::i()->WatchRewardedVideo(); });
        clock.Advance(c.secondsAfterVideo);
        // Drops whatever the video itself recorded, so the counts below cover the replay alone.
        w.analytics->calls.clear();
        w.Press("ReplayButtonPressed");
        // Gives the replay time to reach the point where the advert is shown or skipped.
        w.Run(2.0f);
        EXPECT_EQ(w.analytics->Count(RecordingAnalytics::Kind::Event, "Skip Ad"), 1);
        EXPECT_EQ(w.analytics->Count(RecordingAnalytics::Kind::Event, "Show Ad"), 0);
        EXPECT_EQ(LastEvent(w.analytics, "Skip Ad")["Current Time"], std::to_string(c.reported));
    }
}

TEST(EndGameArcade, TheResultPaysItsCoinsOnceWithTheCountHeldAndReportsTheMatch) {
    struct Case {
        int left, right;
        const char* result;
        int coins;
        const char* achieved;
    };
    // The 50-point gap keeps the winner fixed even if a late shot still counts.
    const Case cases[] = {{60, 10, "YOU WON!", 200, "1"}, {10, 60, "YOU LOST", 25, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        GameWorld w(GameType::Arcade, 3);
        ASSERT_TRUE(w.ok());
        PlayToTheEnd(w, c.left, c.right);
        ASSERT_TRUE(w.RunUntil([&] { return w.EndScreenShown(); }, 15.0f));
        w.playing = false;
        CurrencyManager* wallet = CurrencyManager::i();
        EXPECT_TRUE(PanelShown(w, "Arcade"));
        EXPECT_FALSE(PanelShown(w, "Challenges"));
        EXPECT_EQ(Text(w, "Arcade/Result Text"), c.result);
        EXPECT_EQ(Text(w, "Arcade/Coins Earned/Item"), std::to_string(c.coins));
        // A shot in flight at the buzzer may still count: the screen shows the game's final score.
        const int left = w.court()->LeftScore(), right = w.court()->RightScore();
        EXPECT_GE(left, c.left);
        EXPECT_EQ(Text(w, "Arcade/Score/Left Score"), std::to_string(left));
        // The wallet starts at 500, so a win leaves 700 and a loss 525. The new amount must be
        // there, in memory and under "Currency", while the display is still held back.
        EXPECT_EQ(wallet->Amount(), 500 + c.coins) << "saved at once";
        EXPECT_EQ(CloudPrefs::GetIntX("Currency", 0), 500 + c.coins);
        EXPECT_FALSE(wallet->ShouldUpdateDisplay()) << "the count-up waits";
        w.Run(1.7f);
        EXPECT_TRUE(wallet->ShouldUpdateDisplay());
        // The same amount after the hold ends shows that releasing the display does not credit the
        // coins a second time.
        EXPECT_EQ(wallet->Amount(), 500 + c.coins) << "paid once";
        // The default of 0 lets a key that was never written count as not achieved, which is what
        // the lost match expects.
        EXPECT_EQ(std::to_string(CloudPrefs::GetInt("WIN_TEAM_MATCH", 0)), c.achieved);
        const AnalyticsParameters report = LastEvent(w.analytics, "Team Match End");
        // LastEvent gives back an empty set when there was no report, so the test stops here
        // rather than look up keys that are not there.
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.at("Score"), std::to_string(left));
        EXPECT_EQ(report.at("AI Score"), std::to_string(right));
        // The record reads wins / losses. The coin amount serves as the mark of the winning case.
        EXPECT_EQ(report.at("Record"), c.coins == 200 ? "1 / 0" : "0 / 1");
        for (const char* logo : {"End Game/Arcade/Left Logo", "End Game/Arcade/Right Logo"})
            EXPECT_FLOAT_EQ(w.Find(logo)->GetComponent<Renderer>()->material()->GetFloat("_Saturation"), 1.0f)
                << logo << ": the team's logo in full colour";
    }
}

// Follows the order of windows after a level-up: level bar, its continue button, then the reward
// window, with the results held back throughout.
TEST(EndGameArcade, AfterTheGameTheLevelBarFillsAndALevelUpOpensTheRewardWindow) {
    GameWorld w(GameType::Arcade, 3, [] {
        // Level 3 with a progress of 95 is close enough to the next level for this one win to
        // carry it to level 4.
        CloudPrefs::SetIntX("CurrentLevel", 3);
        CloudPrefs::SetIntX("LevelProgress", 95);
    });
    ASSERT_TRUE(w.ok());
    PlayToTheEnd(w, 60, 10);
    LevelingScreen* level = LevelingScreen::i();
    ASSERT_TRUE(w.RunUntil([&] { return level->Visible(); }, 15.0f));
    w.playing = false;
    EXPECT_FALSE(w.EndScreenShown()) << "the level bar comes first";
    // The button's appearance marks the end of the fill, so the level is read only from here on;
    // it must be saved by then as well as shown.
    ASSERT_TRUE(w.RunUntil([&] { return level->continueButton->Visible(); }, 10.0f));
    EXPECT_EQ(level->CurrentLevel(), 4);
    EXPECT_EQ(CloudPrefs::GetIntX("CurrentLevel", 0), 4);
    // The button has only just appeared, and a click that comes too early would not be heard.
    w.Run(0.3f);
    ASSERT_TRUE(ClickUi(w, "LevelingScreen/Continue"));
    EXPECT_FALSE(level->Visible());
    EXPECT_TRUE(RewardScreen::i()->Visible());
    EXPECT_FALSE(w.EndScreenShown()) << "until the reward window closes";
}

// Results shown straight after a game of another type, on the court scene's own screen.
class EndGameResults : public ::testing::Test {
public:
    // The world must be running before the screen and the wallet are fetched. A fatal failure here
    // makes GoogleTest skip the test body, so the bodies can use both pointers unchecked.
    void SetUp() override {
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(w.RunUntilActive());
        screen = EndGameScreen::i();
        wallet = CurrencyManager::i();
        // The results are shown for other game types inside a practice game: the Hotspots mode must
        // not take the practice clock for its own round clock and end the game under the screen.
        w.In([] { HotspotsGameManager::i()->SetEnabled(false); });
    }
    // Sets the game type in the shared state together with the argument, so that code reading
    // either one sees the same game. The one pair of scores is passed for both pairs the screen
    // takes.
    void Show(GameType type, EndGameType end, int ours, int theirs) {
        w.In([&] {
            w.state()->GameType = type;
            screen->Show(type, end, ours, theirs, ours, theirs);
        });
        // The same wait after which the arcade test finds the coin count released, so checks that
        // follow Show see the screen past its hold.
        w.Run(1.7f);
    }

    // GoogleTest builds a new fixture for each test, so wallet changes and the screen's
    // celebration mark do not carry over from one test to the next.
    GameWorld w{GameType::Practice, 4};
    EndGameScreen* screen = nullptr;
    CurrencyManager* wallet = nullptr;
};

TEST_F(EndGameResults, HotspotsScoresReportTheirAchievementsAndPayForTheScore) {
    struct Case {
        int score;
        int a250, a500;
    };
    // 249 lies just under the first threshold, 250 exactly on it, and 500 must earn both
    // achievements at once.
    for (const Case& c : {Case{249, 0, 0}, Case{250, 1, 0}, Case{500, 1, 1}}) {
        SCOPED_TRACE(c.score);
        // Both marks are cleared each round; otherwise the 500 case would find the 250 mark still
        // set from the round before and prove nothing about it.
        CloudPrefs::SetInt("250_IN_HOTSPOTS", 0);
        CloudPrefs::SetInt("500_IN_HOTSPOTS", 0);
        const int before = wallet->Amount();
        Show(GameType::Hotspots, EndGameType::FinishedHotspots, c.score, 0);
        EXPECT_TRUE(PanelShown(w, "Challenges"));
        EXPECT_EQ(Text(w, "Challenges/Score/Score Text"), std::to_string(c.score));
        // Measured as a difference because the wallet keeps the pay of the earlier rounds.
        EXPECT_EQ(wallet->Amount() - before, screen->coins);
        // The integer division comes first, so an odd score loses a point: 249 / 2 * 2 is 248,
        // while 250 stays 250. Coins earned during play are added on top.
        EXPECT_EQ(screen->coins, c.score / 2 * 2 + w.state()->CoinsEarned) << "half the score, doubled";
        EXPECT_EQ(CloudPrefs::GetInt("250_IN_HOTSPOTS", 0), c.a250);
        EXPECT_EQ(CloudPrefs::GetInt("500_IN_HOTSPOTS", 0), c.a500);
        EXPECT_EQ(LastEvent(w.analytics, "Hotspots End").at("Score"), std::to_string(c.score));
        w.In([&] { screen->Hide(); });
    }
}

// Three results in a row: 0 is no high score, 300 is the first, and 400 beats it but must stay
// quiet because hasCelebrated survives Hide.
TEST_F(EndGameResults, TheHighScoreParticlesPlayOnlyForTheFirstHighScoreOfTheScreen) {
    ParticleSystem* sparks = w.In([&] {
        // The court's own local table keeps the Hotspots board.
        EXPECT_EQ(LocalHighScoreManager::i()->leaderboardNames, std::vector<std::string>{"HOTSPOTS_SCORE"});
        ParticleSystem* p = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        // The system is both kept from starting by itself and stopped, so if it plays later, the
        // screen started it.
        p->playOnAwake = false;
        p->Stop();
        screen->wonParticles = {p};
        return p;
    });
    Show(GameType::Hotspots, EndGameType::FinishedHotspots, 0, 0);
    EXPECT_FALSE(sparks->isPlaying()) << "a score of 0 is no high score";
    w.In([&] { screen->Hide(); });
    Show(GameType::Hotspots, EndGameType::FinishedHotspots, 300, 0);
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_TRUE(screen->hasCelebrated);
    w.In([&] {
        screen->Hide();
        // Without this the system could still be playing from the 300 result, and the last check
        // could not tell that from a new start.
        sparks->Stop();
    });
    Show(GameType::Hotspots, EndGameType::FinishedHotspots, 400, 0);
    EXPECT_FALSE(sparks->isPlaying()) << "once per screen object";
}

TEST_F(EndGameResults, TheScreensOwnSparklesWaitForANewHighScoreAndBurstOnce) {
    ASSERT_FALSE(screen->wonParticles.empty());
    for (const Ref<ParticleSystem>& p : screen->wonParticles) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->isPlaying());
        EXPECT_NE(p->sharedMaterial()->mainTexture(), nullptr);
    }
    Show(GameType::Hotspots, EndGameType::FinishedHotspots, 300, 0);
    // The particles must still be alive when Show returns, 1.7 s after the screen opened; 2 s
    // later both the playing and the particles must be over.
    for (const Ref<ParticleSystem>& p : screen->wonParticles) EXPECT_GT(p->particleCount(), 0);
    w.Run(2.0f);
    for (const Ref<ParticleSystem>& p : screen->wonParticles) {
        EXPECT_FALSE(p->isPlaying()) << "a burst, not a loop";
        EXPECT_EQ(p->particleCount(), 0);
    }
}

TEST_F(EndGameResults, AnOnlineResultPaysNothingHidesTheBackdropAndFollowsTheConnection) {
    MultiplayerManager* online = w.In([] { return MultiplayerManager::i(); });
    online->opponentName = "Sam";
    // The headline follows this value and not the points: below, Sam's column holds 30 against 20,
    // yet the text reads "You Won!".
    online->winType = WinType::Win;
    // On the client the left column belongs to the opponent, so the 30 passed first appears under
    // "Sam Scored".
    online->isServer = false;
    online->connected = false;
    w.In([&] { screen->OpponentDisconnected(); });  // while hidden: nothing
    const int before = wallet->Amount();
    online->connected = true;
    Show(GameType::ShootoutMP, EndGameType::FinishedShootout, 30, 20);
    EXPECT_EQ(wallet->Amount(), before) << "even a win pays nothing online";
    EXPECT_TRUE(PanelShown(w, "Online"));
    EXPECT_FALSE(w.Find("End Game/Background")->GetComponent<Renderer>()->enabled());
    EXPECT_FALSE(w.Find("End Game/Online/Watch Replay")->GetComponent<UIButton>()->Visible());
    EXPECT_EQ(Text(w, "Online/Header/Header Text"), "You Won!");
    EXPECT_EQ(Text(w, "Online/Header/Left Score/Name"), "Sam Scored");
    EXPECT_EQ(Text(w, "Online/Header/Right Score/Name"), "You Scored");
    EXPECT_EQ(Text(w, "Online/Header/Left Score/Score Text"), "30 pts");
    // The plain label also shows that the disconnect reported while the screen was hidden left no
    // trace.
    EXPECT_EQ(Text(w, "Online/Rematch/Label"), "Rematch");
    EXPECT_TRUE(screen->rematchButton->AcceptsInput());
    w.In([&] { screen->PlayerWantsRematch(); });
    EXPECT_EQ(Text(w, "Online/Rematch/Label"), "Waiting On Opponent");
    // Once asked for, the rematch cannot be asked for again from this button.
    EXPECT_FALSE(screen->rematchButton->AcceptsInput());
    w.In([&] { screen->OpponentDisconnected(); });
    EXPECT_EQ(Text(w, "Online/Rematch/Label"), "Opponent Left");
}

// The counterpart of the title's missions test: the same ShowFull call offers the button in a game
// and hides it on the title.
TEST_F(EndGameResults, TheMissionsCardOfAGameOffersItsContinueButton) {
    MissionsScreen* missions = w.In([] { return MissionsScreen::i(); });
    w.In([&] { missions->ShowFull(); });
    w.Run(0.1f);
    EXPECT_TRUE(missions->Visible());
    EXPECT_TRUE(missions->continueButton->Visible());
    EXPECT_EQ(missions->headerText->text(), "NEXT CHALLENGE");
}

TEST_F(EndGameResults, TheStatsButtonSwitchesBetweenTheScoreboardAndTheMissionsCard) {
    // The scoreboard is made by hand before Show, so that the Hotspots result has one to bring up.
    Scoreboard* board = w.In([] { return GameObject::Create("Scoreboard")->AddComponent<Scoreboard>(); });
    MissionsScreen* missions = w.In([] { return MissionsScreen::i(); });
    Show(GameType::Hotspots, EndGameType::FinishedHotspots, 120, 0);
    ASSERT_TRUE(board->Visible()) << "a Hotspots result shows the scoreboard";
    w.In([&] { screen->StatsButtonPressed(); });
    EXPECT_FALSE(board->Visible());
    EXPECT_TRUE(missions->Visible());
    w.In([&] { screen->StatsButtonPressed(); });
    EXPECT_TRUE(board->Visible());
    EXPECT_FALSE(missions->Visible());
    // The second press has put the scoreboard back up, so Hide has something to take away here.
    w.In([&] { screen->Hide(); });
    EXPECT_FALSE(board->Visible()) << "hiding the results hides the scoreboard";
}

TEST_F(EndGameResults, AStillFigureStandsInThePlainIdleWithItsShadowLow) {
    Player* figure = w.In([] {
        Player* p = CharacterManager::i()->InstantiatePlayer(1000);
        // The figure is first put in another idle, the one the title figure uses, so the 0
        // expected below must come from EndGamePlayer and not from a default.
        p->playerAnimator->SetIdle(210);
        p->gameObject()->AddComponent<EndGamePlayer>();
        return p;
    });
    ASSERT_TRUE(figure->shadowTransform);
    EXPECT_FLOAT_EQ(figure->shadowTransform->localPosition().y, -0.06f);
    EXPECT_EQ(figure->playerAnimator->idle, 0);
}

// A tie is not a win: 40 to 40 gets the text and the 25 coins of a lost match.
TEST_F(EndGameResults, ALevelTeamMatchReadsAsALossAndPays25) {
    const int before = wallet->Amount();
    Show(GameType::Arcade, EndGameType::GameClockExpired, 40, 40);
    EXPECT_EQ(Text(w, "Arcade/Result Text"), "YOU LOST");
    EXPECT_EQ(Text(w, "Arcade/Coins Earned/Item"), "25");
    EXPECT_EQ(wallet->Amount() - before, 25);
}

}  // namespace
}  // namespace cs::test
