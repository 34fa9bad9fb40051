#include <gtest/gtest.h>

#include <string>

#include "foundation/CloudPrefs.h"
#include "menus/PauseScreen.h"
#include "menus/StatsScreen.h"
#include "menus/TitleManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/Player.h"
#include "support/GameWorld.h"
#include "support/UiClick.h"
#include "ui/UIButton.h"

namespace cs::test {
namespace {

// A team-match game paused and driven through the pause and statistics screens' buttons.
class PauseButtons : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(w.RunUntilActive());
        w.Run(1.0f);
        Pause();
    }
    void Pause() {
        w.In([this] { w.gm()->Pause(); });
        w.Run(0.3f);  // the screen shows a frame later; its buttons listen 0.2 s after
        ASSERT_TRUE(w.gm()->Paused());
    }
    bool PauseShown() { return w.Find("Pause/Resume")->GetComponent<UIButton>()->Visible(); }
    std::string Text(const char* path) { return w.Find(path)->GetComponent<TextMesh>()->text(); }

    GameWorld w{GameType::Arcade, 6, [] {
                    CloudPrefs::SetInt("FinishedTutorial", 1);
                    CloudPrefs::SetIntX("2pt Shots Made", 7);
                    CloudPrefs::SetIntX("2pt Shots Attempted", 10);
                }};
};

TEST_F(PauseButtons, ResumeLetsPlayGoOnAtFullSpeed) {
    EXPECT_TRUE(PauseShown());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    ASSERT_TRUE(ClickUi(w, "Pause/Resume"));
    w.Run(0.1f);
    EXPECT_FALSE(w.gm()->Paused());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(PauseShown());
    EXPECT_FALSE(w.Find("Pause/Plate")->GetComponent<Renderer>()->enabled());
}

TEST_F(PauseButtons, StatsReplaceThePauseScreenAndDoneBringsItBackStillPaused) {
    ASSERT_TRUE(ClickUi(w, "Pause/Stats"));
    w.Run(0.3f);
    StatsScreen* stats = StatsScreen::i();
    ASSERT_TRUE(stats->Visible());
    EXPECT_FALSE(PauseShown());
    EXPECT_EQ(Text("Stats/Subheader/Text"), "CURRENT GAME");
    EXPECT_TRUE(w.Find("Stats/Subheader/Next")->GetComponent<UIButton>()->Visible());
    EXPECT_FALSE(w.Find("Stats/Reset")->GetComponent<UIButton>()->Visible());
    ASSERT_TRUE(ClickUi(w, "Stats/Subheader/Next"));
    EXPECT_EQ(Text("Stats/Subheader/Text"), "ALL-TIME");
    const Player* main = w.state()->MainPlayer().get();
    const int made = 7 + main->ShotsMade(), attempted = 10 + main->ShotsAttempted();
    EXPECT_EQ(Text("Stats/Shots"), std::to_string(made) + " / " + std::to_string(attempted) + " 2pt Shots (" +
                                       std::to_string(made * 100 / attempted) + "%)")
        << "the saved totals plus this game";
    ASSERT_TRUE(ClickUi(w, "Stats/Done"));
    EXPECT_FALSE(stats->Visible());
    w.Run(0.3f);
    EXPECT_TRUE(PauseShown());
    EXPECT_TRUE(w.gm()->Paused());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
}

TEST_F(PauseButtons, RetryStartsTheMatchAgainAndQuitLeavesForTheTitle) {
    Ref<GameManager> first = w.gm();
    ASSERT_TRUE(ClickUi(w, "Pause/Retry"));
    ASSERT_TRUE(w.RunUntil([&] { return !first && w.gm(); }, 5.0f)) << "the court scene loads again";
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    ASSERT_TRUE(w.RunUntilActive());
    w.Run(1.0f);
    Pause();
    ASSERT_TRUE(ClickUi(w, "Pause/Quit"));
    ASSERT_TRUE(w.RunUntil([&] { return w.In([] { return TitleManager::Exists(); }); }, 5.0f));
    EXPECT_FALSE(w.state()->GameActive);
}

// The statistics' Done lies over the pause screen's Quit: a double tap on Done brings the pause screen
// back and leaves the game paused, its buttons not yet listening to the second tap.
TEST_F(PauseButtons, ADoubleTapOnTheStatisticsDoneLeavesTheGamePaused) {
    ASSERT_TRUE(ClickUi(w, "Pause/Stats"));
    w.Run(0.3f);
    GameObject* done = w.Find("Stats/Done");
    ASSERT_TRUE(ClickUi(w, done));
    ASSERT_TRUE(ClickUi(w, done));  // the same place a moment later, where Quit shows now
    w.Run(1.0f);
    ASSERT_TRUE(w.gm()) << "the game quit";
    EXPECT_TRUE(w.gm()->Paused());
    EXPECT_TRUE(PauseShown());
}

// Flying texts draw over the interface from their own camera: a text held at its basket by the
// pause would stand over the pause screen, so that camera draws nothing until play goes on.
TEST_F(PauseButtons, FlyingTextsDrawNothingWhilePausedAndDrawAgainOnResume) {
    Camera* texts = w.Find("Camera Rig/Main Camera/Flying Text Camera")->GetComponent<Camera>();
    ASSERT_NE(texts, nullptr);
    EXPECT_FALSE(texts->enabled());
    ASSERT_TRUE(ClickUi(w, "Pause/Resume"));
    w.Run(0.1f);
    EXPECT_TRUE(texts->enabled());
}

// The header's pause button, clicked as a player clicks it, pauses the game.
TEST(HudPauseButton, AClickPausesTheGame) {
    GameWorld w{GameType::Arcade, 6, [] { CloudPrefs::SetInt("FinishedTutorial", 1); }};
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.RunUntilActive());
    w.Run(1.0f);
    ASSERT_TRUE(w.Find("HUD/Header Anchor/Header/Pause Button")->GetComponent<UIButton>()->Visible());
    ASSERT_TRUE(ClickUi(w, "HUD/Header Anchor/Header/Pause Button"));
    w.Run(0.1f);
    EXPECT_TRUE(w.gm()->Paused());
    EXPECT_TRUE(w.Find("Pause/Resume")->GetComponent<UIButton>()->Visible());
}

// The pause screen comes up in the middle, away from the header's corner where the pause was
// tapped: a tap on any of its buttons right after the pause does what one later does.
TEST(HudPauseButton, EachPauseScreenButtonTappedRightAfterThePauseActs) {
    struct Case {
        const char* button;
        const char* acted;
        bool (*done)(GameWorld&, const Ref<GameManager>&);
    };
    const Case cases[] = {
        {"Pause/Resume", "play goes on", [](GameWorld& w, const Ref<GameManager>&) { return !w.gm()->Paused(); }},
        {"Pause/Stats", "the statistics show",
         [](GameWorld& w, const Ref<GameManager>&) { return w.In([] { return StatsScreen::i()->Visible(); }); }},
        {"Pause/Retry", "the match starts again", [](GameWorld&, const Ref<GameManager>& first) { return !first; }},
        {"Pause/Quit", "the title comes", [](GameWorld& w, const Ref<GameManager>&) {
             return w.In([] { return TitleManager::Exists(); });
         }},
    };
    for (const Case& c : cases) {
        GameWorld w{GameType::Arcade, 6, [] { CloudPrefs::SetInt("FinishedTutorial", 1); }};
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(w.RunUntilActive());
        w.Run(1.0f);
        const Ref<GameManager> first = w.gm();
        ASSERT_TRUE(ClickUi(w, "HUD/Header Anchor/Header/Pause Button"));
        w.Run(0.05f);  // the next tap comes a tenth of a second after the first
        ASSERT_TRUE(w.gm()->Paused());
        ASSERT_TRUE(ClickUi(w, c.button));
        EXPECT_TRUE(w.RunUntil([&] { return c.done(w, first); }, 5.0f)) << c.button << ": " << c.acted;
    }
}

}  // namespace
}  // namespace cs::test
