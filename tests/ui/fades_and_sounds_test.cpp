/*
 * Checks the interface sounds, the fader's black quad and the swiper's moving wipe in the
 * UiFadesAndSounds scene. Fades and swipes return routine handles, which the tests step until done
 * to count frames; at 60 steps a second the count gives the duration. Fades run on real time and
 * swipes on game time, so the two react differently to a changed time scale. Sounds are recognised
 * by their volume among the players enabled in the audio pool.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "presentation/AudioManager.h"
#include "presentation/AudioPlayer.h"
#include "support/TestWorld.h"
#include "ui/Fader.h"
#include "ui/Swiper.h"
#include "ui/UIManager.h"

namespace cs::test {
namespace {

class FadesAndSounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Load("UiFadesAndSounds"));
        ui = UIManager::i();
        fader = Fader::i();
        swiper = Swiper::i();
        ASSERT_TRUE(ui && fader && swiper);
        // Drops what loading the scene logged, so that a test can demand an empty log.
        world.log().Clear();
    }
    void TearDown() override { Time::timeScale = 1.0f; }
    /// Volumes of the sounds playing now, in pool order (each cue of the fixture has its own).
    std::vector<float> Playing() {
        std::vector<float> out;
        for (auto& p : AudioManager::i()->audioObjects)
            if (p->enabled()) out.push_back(p->AudioSource()->volume);
        return out;
    }
    // Steps until no pool player is enabled. A looping sound in the pool would keep this from
    // ending.
    void Settle() {
        while (!Playing().empty()) world.Step();
    }
    Renderer* Quad() { return fader->quad.get(); }
    Transform* Wipe() { return swiper->blackTransform.get(); }

    TestWorld world;
    UIManager* ui = nullptr;
    Fader* fader = nullptr;
    Swiper* swiper = nullptr;
};

TEST_F(FadesAndSounds, EachInterfaceSoundPlaysItsCueAndSwitchSoundsAsTheMainButton) {
    struct Case {
        int sound;
        std::vector<float> volumes;
    };
    // Sounds 0 and 4 share the cue with volume 0.9. The values 5 and -1 have no cue: they play
    // nothing and, as the final check shows, log nothing either.
    const Case cases[] = {{0, {0.9f}}, {4, {0.9f}}, {1, {0.8f}}, {2, {0.7f}}, {3, {0.6f}}, {5, {}}, {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        ui->PlaySound(static_cast<UISound>(c.sound));
        EXPECT_EQ(Playing(), c.volumes);
        Settle();
    }
    EXPECT_EQ(world.log().lines().size(), 0u);
}

TEST_F(FadesAndSounds, TheCoinCountSourceIsReadyFromTheManagersCreation) {
    AudioSource* source = ui->countCoinsSource.get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject()->name(), "Coin Counter");
    EXPECT_EQ(source->transform()->parent(), ui->transform());
    EXPECT_TRUE(source->loop);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    // Over three seconds of steps; the source is set to loop, so it must still be playing
    // afterwards.
    world.Step(200);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(FadesAndSounds, FadeToBlackRunsOnRealTimeUnderPauseAndKeepsTheQuadOn) {
    Time::timeScale = 0.001f;
    RoutineHandle fade = fader->FadeToBlack(1.5f);
    EXPECT_TRUE(Quad()->enabled());
    int frames = 0;
    // The limit of 1000 frames ends the loop if the fade never finishes, so the test fails instead
    // of hanging.
    while (!fade.done() && frames < 1000) {
        world.Step();
        ++frames;
    }
    // 1.5 s at 60 frames a second is 90 frames. Counted in game time at this scale, the fade would
    // need about 90000.
    EXPECT_NEAR(frames, 90, 2);
    EXPECT_EQ(fader->BlackOverlay(), 1.0f);
    EXPECT_TRUE(Quad()->enabled());
    EXPECT_GT(Quad()->material()->color().a, 0.95f);
}

TEST_F(FadesAndSounds, ShowHideAndANewFadeCancelTheRunningOne) {
    fader->FadeToBlack(1.0f);
    world.Step(20);
    fader->Hide();
    // The fade had 40 of its 60 frames left; if it were still running, these five steps would
    // raise the overlay above 0 again.
    world.Step(5);
    EXPECT_EQ(fader->BlackOverlay(), 0.0f);
    EXPECT_FALSE(Quad()->enabled());

    fader->Show();
    EXPECT_EQ(fader->BlackOverlay(), 1.0f);
    EXPECT_EQ(Quad()->material()->color().a, 1.0f);
    EXPECT_TRUE(Quad()->enabled());

    // No step is needed: with a length of zero the handle is already done when the call returns.
    EXPECT_TRUE(fader->FadeFromBlack(0.0f).done());  // ends at its first step
    EXPECT_EQ(fader->BlackOverlay(), 0.0f);
    EXPECT_FALSE(Quad()->enabled());
}

TEST_F(FadesAndSounds, SwipesFollowGameTimeEndHiddenAndPlayTheirSounds) {
    Renderer* wipeRend = Wipe()->gameObject()->GetComponent<Renderer>();
    EXPECT_FALSE(wipeRend->enabled());
    EXPECT_FALSE(swiper->endRend->enabled());
    Time::timeScale = 0.2f;
    RoutineHandle in = swiper->SwipeToBlack();
    // The sound starts within the call, before any step.
    EXPECT_EQ(Playing(), std::vector<float>{0.7f});
    EXPECT_TRUE(wipeRend->enabled());
    int frames = 0;
    while (!in.done() && frames < 1000) {
        world.Step();
        ++frames;
    }
    // A swipe lasts 0.5 s of game time, and at a scale of 0.2 that takes 2.5 s, or 150 frames.
    EXPECT_NEAR(frames, 150, 2);  // 2.5 s of wall time
    EXPECT_EQ(Wipe()->position(), Vector3::zero());
    EXPECT_FALSE(wipeRend->enabled());
    Time::timeScale = 1.0f;
    Settle();

    // Uncover: the quad goes and the wipe covers the view in the same step, then moves off.
    fader->Show();
    fader->Hide();
    swiper->SwipeFromBlack();
    EXPECT_TRUE(wipeRend->enabled());
    EXPECT_EQ(Wipe()->position(), Vector3::zero());
    // 32 steps are about 0.53 s, just past the swipe's 0.5 s.
    world.Step(32);
    EXPECT_EQ(Wipe()->position(), Vector3(20, 0, 0));
    EXPECT_FALSE(wipeRend->enabled());
}

TEST_F(FadesAndSounds, TwoSwipesStartedTogetherBothRunAndBothSound) {
    RoutineHandle a = swiper->SwipeToBlack();
    RoutineHandle b = swiper->SwipeFromBlack();
    // Volume 0.7 belongs to the swipe to black and 0.6 to the swipe from black; the second call
    // does not cut off the first one's sound.
    EXPECT_EQ(Playing(), (std::vector<float>{0.7f, 0.6f}));
    world.Step(10);
    EXPECT_FALSE(a.done());
    EXPECT_FALSE(b.done());
    // 35 steps in total, about 0.58 s, so both swipes of 0.5 s have ended.
    world.Step(25);
    EXPECT_TRUE(a.done() && b.done());
}

}  // namespace
}  // namespace cs::test
