// Retry, replay and quit from the moments a player can reach them: the versus sequence, a dunk's slow
// motion, the hand-over after a basket, the pause screen and the wait at the end of a game. Whatever the moment, nothing of the old game keeps running
// and nobody stays locked.
#include <gtest/gtest.h>

#include "menus/TitleManager.h"
#include "modes/DunkManager.h"
#include "modes/VSScreen.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "support/GameWorld.h"
#include "support/UiClick.h"

namespace cs::test {
namespace {

enum class Moment { Versus, Dunk, HandOver, Paused, EndWait };
enum class Exit { Retry, Replay, Quit };

const char* const kGameRoutines[] = {"NewGameHelper", "JumpBallHelper", "FillRackHelper", "EndGameHelper",
                                     "WaitForNextScoreHelper", "ClapHelper", "TauntAfterSecondsHelper",
                                     "TauntAfterDunkHelper", "PauseHelper"};

int OldRoutines(GameManager* gm) {
    int n = 0;
    for (const char* name : kGameRoutines) n += gm->RunningRoutineCount(name);
    return n;
}

bool AnyoneLocked() {
    for (const Ref<Player>& r : GameState::i()->Players)
        if (Player* p = r.get(); p && p->GetPlayerAgent() && p->GetPlayerAgent()->Locked()) return true;
    return false;
}

struct Case {
    Moment moment;
    Exit exit;
    const char* name;
};

class Exits : public ::testing::TestWithParam<Case> {
protected:
    GameType TypeFor(Moment m) { return m == Moment::Dunk ? GameType::Practice : GameType::Arcade; }

    void ReachMoment(GameWorld& w, Moment m) {
        w.gm()->arcadeGameLength = 8.0f;
        switch (m) {
            case Moment::Versus:
                ASSERT_TRUE(w.RunUntil([] { return VSScreen::Exists(); }, 5.0f));
                ASSERT_TRUE(w.RunUntil(AnyoneLocked, 5.0f)) << "the players walk in, locked";
                break;
            case Moment::Dunk:
                ASSERT_TRUE(w.RunUntilActive(4.0f));
                w.In([&] { DunkManager::i()->Slowdown(w.state()->MainPlayer().get()); });
                w.Run(0.5f);
                ASSERT_EQ(DunkManager::i()->RunningRoutineCount("SlowdownHelper"), 1);
                break;
            case Moment::HandOver:
                // Somebody scores; everybody is locked while the ball goes to the other team.
                w.gm()->arcadeGameLength = 120.0f;
                w.playing = true;
                ASSERT_TRUE(w.RunUntil([&] { return w.court()->HandingOver() && AnyoneLocked(); }, 60.0f));
                w.playing = false;
                break;
            case Moment::Paused:
                ASSERT_TRUE(w.RunUntilActive(20.0f));
                w.Press("Pause");
                w.Step(2);
                ASSERT_TRUE(w.gm()->Paused());
                ASSERT_FLOAT_EQ(Time::timeScale, 0.001f);
                break;
            case Moment::EndWait:
                w.playing = true;
                ASSERT_TRUE(w.RunUntil([&] { return w.gm()->endingGame && !w.state()->GameActive; }, 40.0f));
                w.playing = false;
                break;
        }
    }
};

TEST_P(Exits, LeaveNothingOfTheOldGameRunningAndNobodyLocked) {
    const Case c = GetParam();
    // Past the first run's tutorial, so a quit lands on the title.
    GameWorld w(TypeFor(c.moment), 2, [] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    ASSERT_TRUE(w.ok());
    // The title scene's layout: an inactive title object beside the game manager.
    GameObject* title = w.In([] {
        GameObject* go = GameObject::Create("Title");
        go->AddComponent<TitleManager>();
        go->SetActive(false);
        return go;
    });
    w.gm()->titleManager = title;
    ReachMoment(w, c.moment);
    Ref<GameManager> before = w.gm();
    int launches = 0;
    Subscription launched(TitleManager::titleLaunchedEvent, [&] { ++launches; });
    int newGames = 0;
    Subscription started(GameManager::newGameEvent, [&](GameType) { ++newGames; });
    switch (c.exit) {
        case Exit::Retry: w.Press("RetryButtonPressed"); break;
        case Exit::Replay: w.Press("ReplayButtonPressed"); break;
        case Exit::Quit: w.Press("QuitButtonPressed"); break;
    }
    if (c.exit == Exit::Quit) {
        ASSERT_TRUE(w.RunUntil([&] { return launches > 0; }, 3.0f)) << "the title launches";
        w.Run(0.5f);
        EXPECT_FALSE(before->isActiveAndEnabled()) << "the game manager's object goes";
        EXPECT_TRUE(title->activeSelf());
        // A title object that was never active launches itself from its start as well.
        EXPECT_GE(launches, 1);
        EXPECT_FALSE(w.court()->GameOn());
        EXPECT_FALSE(w.state()->GameActive);
    } else {
        // The old game may still read as active (a hand-over) until the new one starts.
        ASSERT_TRUE(w.RunUntil([&] { return newGames > 0; }, 5.0f)) << "a new game starts";
        ASSERT_TRUE(w.RunUntilActive(20.0f)) << "the next game begins";
        w.Run(3.0f);
        EXPECT_EQ(OldRoutines(w.gm()), 0);
        EXPECT_TRUE(w.court()->GameOn());
        EXPECT_FALSE(w.gm()->endingGame);
    }
    EXPECT_EQ(DunkManager::i()->RunningRoutineCount("SlowdownHelper"), 0);
    EXPECT_FALSE(w.court()->HandingOver());
    EXPECT_FALSE(VSScreen::Exists());
    EXPECT_FALSE(AnyoneLocked());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    FromEveryMoment, Exits,
    ::testing::Values(Case{Moment::Versus, Exit::Retry, "RetryDuringVersus"},
                      Case{Moment::Versus, Exit::Replay, "ReplayDuringVersus"},
                      Case{Moment::Versus, Exit::Quit, "QuitDuringVersus"},
                      Case{Moment::Dunk, Exit::Retry, "RetryDuringADunk"},
                      Case{Moment::Dunk, Exit::Replay, "ReplayDuringADunk"},
                      Case{Moment::Dunk, Exit::Quit, "QuitDuringADunk"},
                      Case{Moment::HandOver, Exit::Retry, "RetryDuringAHandOver"},
                      Case{Moment::HandOver, Exit::Replay, "ReplayDuringAHandOver"},
                      Case{Moment::HandOver, Exit::Quit, "QuitDuringAHandOver"},
                      Case{Moment::Paused, Exit::Retry, "RetryFromThePauseScreen"},
                      Case{Moment::Paused, Exit::Replay, "ReplayFromThePauseScreen"},
                      Case{Moment::Paused, Exit::Quit, "QuitFromThePauseScreen"},
                      Case{Moment::EndWait, Exit::Retry, "RetryAtTheEndWait"},
                      Case{Moment::EndWait, Exit::Replay, "ReplayAtTheEndWait"},
                      Case{Moment::EndWait, Exit::Quit, "QuitAtTheEndWait"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The pause screen's retry starts the game again from its start sequence: the countdown and the
// walk-in are no play, so the new game's time starts when play does.
TEST(PauseRetry, TheNewGamesTimeStartsWithItsPlayNotWithItsStartSequence) {
    for (GameType type : {GameType::Arcade, GameType::ArcadeOneOnOne, GameType::Practice, GameType::Hotspots}) {
        SCOPED_TRACE(GameTypeName(type));
        GameWorld w(type, 3, [] { CloudPrefs::SetInt("FinishedHotspotsTutorial", 1); });
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(w.RunUntilActive(30.0f));
        w.Run(2.0f);
        ASSERT_TRUE(ClickUi(w, "HUD/Header Anchor/Header/Pause Button"));
        w.Run(0.3f);  // the pause screen's buttons listen 0.2 s after it shows
        ASSERT_TRUE(w.gm()->Paused());
        Ref<GameManager> first = w.gm();
        ASSERT_TRUE(ClickUi(w, "Pause/Retry"));
        if (type == GameType::Arcade) {
            ASSERT_TRUE(w.RunUntil([&] { return !first && w.gm(); }, 5.0f)) << "the court scene loads again";
        }
        ASSERT_FALSE(w.gm()->Paused());
        EXPECT_FALSE(w.state()->GameActive) << "the start sequence runs as play";
        ASSERT_TRUE(w.RunUntilActive(30.0f)) << "the new game begins";
        EXPECT_LE(w.gm()->GameTime(), 2.0f * w.frameDelta) << "game time counted before play began";
    }
}

}  // namespace
}  // namespace cs::test
