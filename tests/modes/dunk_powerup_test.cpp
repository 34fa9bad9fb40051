#include <gtest/gtest.h>

#include <vector>

#include "modes/DunkManager.h"
#include "modes/GameManager.h"
#include "modes/PowerupManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/TextMesh.h"
#include "foundation/CloudPrefs.h"
#include "ui/HeaderUI.h"
#include "ui/PowerupUI.h"
#include "platform/render/Renderer.h"
#include "players/Controller.h"
#include "players/PlayerManager.h"
#include "presentation/Vignette.h"
#include "simulation/CourtManager.h"
#include "support/GameWorld.h"
#include "support/PlayerWorld.h"
#include "support/UiClick.h"

namespace cs::test {
namespace {

class SlowMotion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        starts = ends = 0;
        start_ = Subscription(DunkManager::dunkStartEvent, [this](Player* p) { ++starts, last = p; });
        end_ = Subscription(DunkManager::dunkEndEvent, [this](Player* p) { ++ends, last = p; });
    }
    /// The dunk speed after this many seconds of the slow motion, sampled by stepping.
    float SpeedAfter(Player* p, float seconds) {
        world.StepSeconds(seconds);
        return p->DunkSpeed();
    }
    PlayerWorld world;
    int starts = 0, ends = 0;
    Player* last = nullptr;
    Subscription start_, end_;
};

TEST_F(SlowMotion, TheDunkerEasesToAFifthHoldsAndComesBackAnnouncingStartAndEnd) {
    Player* p = world.SpawnPlayer({20, 0, 0}, 0, true);
    DunkManager::i()->Slowdown(p);
    EXPECT_FLOAT_EQ(p->DunkSpeed(), 1.0f) << "the first frame sets full speed";
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(SpeedAfter(p, 0.6f), 0.6f, 0.03f);
    EXPECT_NEAR(SpeedAfter(p, 0.7f), 0.2f, 0.01f);  // 1.3 s: holding
    EXPECT_NEAR(SpeedAfter(p, 1.3f), 0.2f, 0.01f);  // 2.6 s: still holding
    EXPECT_EQ(ends, 0);
    world.StepSeconds(0.4f);  // 3.0 s: the 0.2 s return is over
    EXPECT_FLOAT_EQ(p->DunkSpeed(), 1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(last, p);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(SlowMotion, TheVignetteFollowsTheSpeedBetweenFullAndTwoFifths) {
    struct Case {
        float speed, opacity;
    } cases[] = {{1.0f, 0.0f}, {0.7f, 0.4f}, {0.4f, 0.8f}, {0.2f, 0.8f}};
    for (const Case& c : cases) EXPECT_NEAR(DunkManager::VignetteOpacity(c.speed), c.opacity, 1e-5f) << c.speed;
}

TEST_F(SlowMotion, OverlappingDunksEachHaveTheirOwnSlowMotion) {
    Player* a = world.SpawnPlayer({20, 0, 0}, 0, true);
    Player* b = world.SpawnPlayer({-20, 0, 0}, 1, false);
    DunkManager::i()->Slowdown(a);
    world.StepSeconds(0.5f);
    DunkManager::i()->Slowdown(b);
    EXPECT_EQ(starts, 2);
    world.StepSeconds(2.6f);  // a's is over, b's returns
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(a->DunkSpeed(), 1.0f);
    EXPECT_LT(b->DunkSpeed(), 1.0f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(b->DunkSpeed(), 1.0f);
}

// The pause on the shipped court: a dunk hides the pause button, so a pause can only come first and a
// dunk's slow motion begin under it (the one begun in the frame of the press).
class SlowMotionPause : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(w.RunUntilActive(4.0f));
        start_ = Subscription(DunkManager::dunkStartEvent, [this](Player*) { ++starts; });
        end_ = Subscription(DunkManager::dunkEndEvent, [this](Player*) { ++ends; });
    }
    Player* Main() const { return GameState::i()->MainPlayer().get(); }
    GameWorld w{GameType::Practice};
    int starts = 0, ends = 0;
    Subscription start_, end_;
};

TEST_F(SlowMotionPause, TheBackKeyDuringADunkDoesNotPauseAndTheControlsComeBackAfterIt) {
    int pauses = 0;
    Subscription paused(GameManager::pauseEvent, [&](bool on) { pauses += on; });
    w.In([&] { DunkManager::i()->Slowdown(Main()); });
    w.Step();
    ASSERT_EQ(starts, 1);
    EXPECT_FALSE(Controller::i()->Visible()) << "the HUD hides for the dunk";
    w.Key(KeyCode::Escape, true);
    w.Step(2);
    w.Key(KeyCode::Escape, false);
    w.Press("Pause");
    w.Step(2);
    EXPECT_FALSE(w.gm()->Paused());
    EXPECT_EQ(pauses, 0) << "no pause screen";
    w.StepSeconds(3.0f);
    ASSERT_EQ(ends, 1);
    EXPECT_TRUE(Controller::i()->Visible());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    w.Press("Pause");
    w.Step(2);
    EXPECT_TRUE(w.gm()->Paused()) << "with the button back a pause is taken";
}

// A dunk that ends while the game is paused used to set the time scale back to 1 under the pause.
TEST_F(SlowMotionPause, ADunkEndingDuringAPauseLeavesTheGamePaused) {
    w.In([&] {
        w.gm()->Pause();
        DunkManager::i()->Slowdown(Main());
    });
    w.Step(2);
    ASSERT_TRUE(w.gm()->Paused());
    w.StepSeconds(3.5f);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_TRUE(w.gm()->Paused());
    w.Press("Pause");
    w.Step(2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

// Each dunk's end sets the time scale back to 1 unless the game is paused at that moment: overlapping
// dunks across a pause leave it at the pause's scale until the resume, and at 1 after.
TEST_F(SlowMotionPause, OverlappingDunksAcrossAPauseLeaveTheTimeScaleToThePause) {
    w.Press("AddPracticeBotEnemy");
    Player* a = Main();
    Player* b = PlayerManager::i()->PlayersForTeamNum(1).front();
    ASSERT_TRUE(a && b);
    w.In([&] {
        w.gm()->Pause();
        DunkManager::i()->Slowdown(a);
    });
    w.StepSeconds(0.5f);
    w.In([&] { DunkManager::i()->Slowdown(b); });
    w.StepSeconds(2.6f);  // 3.1 s: a's is over, under the pause
    ASSERT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    w.Press("Pause");
    w.Step(2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f) << "the resume brings back the scale before the pause";
    w.StepSeconds(0.6f);
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(a->DunkSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(b->DunkSpeed(), 1.0f);
}

TEST(Powerups, OneAtATimeRunsDownAndSetsTheMultiplier) {
    PlayerWorld world;
    PowerupManager* pm = PowerupManager::i();
    EXPECT_FLOAT_EQ(pm->ScoreMultiplier(), 1.0f);
    pm->Add(HotspotPowerup::TriplePoints, 25.0f);
    pm->Add(HotspotPowerup::DoublePoints, 25.0f);
    ASSERT_EQ(pm->activePowerups.size(), 1u) << "a second grant while one runs is ignored";
    EXPECT_EQ(pm->RecentlyAdded()->Name(), "Triple Points");
    EXPECT_FLOAT_EQ(pm->ScoreMultiplier(), 3.0f);
    world.StepSeconds(24.9f);
    EXPECT_TRUE(pm->Active());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(pm->Active());
    pm->Add(HotspotPowerup::DoublePoints, 25.0f);
    EXPECT_FLOAT_EQ(pm->ScoreMultiplier(), 2.0f);
    pm->Remove(HotspotPowerup::DoublePoints);
    EXPECT_FALSE(pm->PowerupActive(HotspotPowerup::DoublePoints));
}

// The banner on the shipped HUD names the powerup a scored hotspot grants and fades as it runs out.
TEST(Powerups, TheBannerShowsTheGrantedPowerupUntilItRunsOut) {
    GameWorld w(GameType::Hotspots, 1, [] { CloudPrefs::SetInt("FinishedHotspotsTutorial", 1); });
    ASSERT_TRUE(w.RunUntilActive());
    PowerupUI* banner = PowerupUI::i();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->Visible());
    w.In([] { PowerupManager::i()->Add(HotspotPowerup::TriplePoints, 25.0f); });
    EXPECT_TRUE(banner->Visible());
    EXPECT_EQ(banner->textMesh->text(), "Triple Points");
    w.StepSeconds(24.8f);
    EXPECT_TRUE(banner->Visible());
    w.StepSeconds(0.4f);
    EXPECT_FALSE(PowerupManager::i()->Active());
    // Half-way through the fade the name is half transparent and the icon half dark.
    w.StepSeconds(0.3f);
    Renderer* label = banner->textMesh->GetComponent<Renderer>();
    Renderer* icon = banner->iconTransform->GetComponent<Renderer>();
    ASSERT_TRUE(label && icon);
    EXPECT_TRUE(label->enabled());
    EXPECT_GT(label->material()->color().a, 0.2f);
    EXPECT_LT(label->material()->color().a, 0.8f);
    EXPECT_LT(icon->material()->color().r, 0.8f);
    w.StepSeconds(1.0f);
    EXPECT_FALSE(banner->Visible()) << "faded out";
}

// A powerup granted while the last one's banner fades stays up whole: the new show ends the fade.
TEST(Powerups, APowerupGrantedDuringTheBannersFadeStaysShown) {
    GameWorld w(GameType::Hotspots, 1, [] { CloudPrefs::SetInt("FinishedHotspotsTutorial", 1); });
    ASSERT_TRUE(w.RunUntilActive());
    PowerupUI* banner = PowerupUI::i();
    ASSERT_NE(banner, nullptr);
    w.In([] { PowerupManager::i()->Add(HotspotPowerup::TriplePoints, 2.0f); });
    w.StepSeconds(2.1f);
    ASSERT_FALSE(PowerupManager::i()->Active());
    w.StepSeconds(0.5f);  // half-way through the fade
    w.In([] { PowerupManager::i()->Add(HotspotPowerup::DoublePoints, 25.0f); });
    EXPECT_EQ(banner->textMesh->text(), "Double Points");
    w.StepSeconds(1.5f);  // past the end of the earlier hide and of its fades
    EXPECT_TRUE(banner->Visible());
    Renderer* label = banner->textMesh->GetComponent<Renderer>();
    Renderer* icon = banner->iconTransform->GetComponent<Renderer>();
    ASSERT_TRUE(label && icon);
    EXPECT_TRUE(label->enabled());
    EXPECT_TRUE(icon->enabled());
    EXPECT_FLOAT_EQ(label->material()->color().a, 1.0f);
    EXPECT_FLOAT_EQ(icon->material()->color().r, 1.0f);
    EXPECT_FLOAT_EQ(PowerupManager::i()->ScoreMultiplier(), 2.0f);
}

// A powerup keeps counting across a pause and into the next game; its banner comes back with the
// header, so a retry that scores double says so on screen.
TEST(Powerups, ARunningPowerupsBannerShowsAgainAfterAResumeAndAtARetry) {
    struct Case {
        const char* button;
        int newGames;
    };
    for (const Case c : {Case{"Pause/Resume", 0}, Case{"Pause/Retry", 1}}) {
        SCOPED_TRACE(c.button);
        GameWorld w(GameType::Hotspots, 1, [] { CloudPrefs::SetInt("FinishedHotspotsTutorial", 1); });
        ASSERT_TRUE(w.RunUntilActive());
        int newGames = 0;
        Subscription started = w.In([&] { return Subscription(GameManager::newGameEvent, [&](GameType) { ++newGames; }); });
        w.Run(0.6f);  // the header's slide-in
        w.In([] { PowerupManager::i()->Add(HotspotPowerup::DoublePoints, 25.0f); });
        w.Run(1.0f);
        ASSERT_TRUE(ClickUi(w, "HUD/Header Anchor/Header/Pause Button"));
        w.Run(0.3f);  // the pause screen's buttons listen 0.2 s after it shows
        ASSERT_TRUE(w.gm()->Paused());
        ASSERT_TRUE(ClickUi(w, c.button));
        ASSERT_TRUE(w.RunUntil([&] { return newGames == c.newGames && !w.gm()->Paused(); }, 5.0f));
        ASSERT_TRUE(w.RunUntil([&] { return w.state()->GameActive && w.In([] { return HeaderUI::i()->Visible(); }); }, 20.0f));
        w.Run(1.0f);
        ASSERT_TRUE(w.In([] { return PowerupManager::i()->Active(); })) << "still counting";
        PowerupUI* banner = w.In([] { return PowerupUI::i(); });
        EXPECT_TRUE(banner->Visible());
        EXPECT_EQ(banner->textMesh->text(), "Double Points");
        EXPECT_TRUE(banner->textMesh->GetComponent<Renderer>()->enabled());
    }
}

}  // namespace
}  // namespace cs::test
