#include <gtest/gtest.h>

#include <vector>

#include "modes/DunkManager.h"
#include "modes/GameManager.h"
#include "modes/PowerupManager.h"
#include "platform/core/Time.h"
#include "presentation/Vignette.h"
#include "simulation/CourtManager.h"
#include "support/PlayerWorld.h"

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

// A dunk that ends while the game is paused used to set the time scale back to 1 under the pause.
TEST_F(SlowMotion, ADunkEndingDuringAPauseLeavesTheGamePaused) {
    Player* p = world.SpawnPlayer({20, 0, 0}, 0, true);
    CourtManager::i()->SetGameOn(true);
    DunkManager::i()->Slowdown(p);
    world.StepSeconds(0.5f);
    GameManager* gm = GameManager::Current();
    gm->Pause();
    world.Step(2);
    ASSERT_TRUE(gm->Paused());
    world.StepSeconds(3.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_TRUE(gm->Paused());
    gm->Pause();
    world.Step(2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

// Each dunk's end sets the time scale back to 1 unless the game is paused at that moment: overlapping
// dunks across a pause leave it at the pause's scale until the resume, and at 1 after.
TEST_F(SlowMotion, OverlappingDunksAcrossAPauseLeaveTheTimeScaleToThePause) {
    Player* a = world.SpawnPlayer({20, 0, 0}, 0, true);
    Player* b = world.SpawnPlayer({-20, 0, 0}, 1, false);
    CourtManager::i()->SetGameOn(true);
    GameManager* gm = GameManager::Current();
    DunkManager::i()->Slowdown(a);
    world.StepSeconds(0.5f);
    DunkManager::i()->Slowdown(b);
    world.StepSeconds(0.5f);
    gm->Pause();
    world.StepSeconds(2.0f);  // 3.0 s: a's is over, under the pause
    ASSERT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    gm->Pause();
    world.Step(2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f) << "the resume brings back the scale before the pause";
    world.StepSeconds(0.6f);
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

}  // namespace
}  // namespace cs::test
