/*
 * Steps a simulated world frame by frame and compares what an AudioSource reports with arithmetic
 * on the number of frames. Most tests build a source with MakeSource, call Play, advance the world
 * and then read isPlaying and time. The content test instead lets a loaded scene start its own
 * sources, and the defaults test looks at a source that belongs to no object.
 */
#include <gtest/gtest.h>

#include "WavBytes.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// Null backend: state only, time runs by frame time (1/60 s) times the pitch.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource* MakeSource(float seconds) {
        // The clip's length follows from its sample count: 0.5 s at 6000 Hz is 3000 samples. The
        // constant value 100 is arbitrary, as no test here listens to the output.
        auto clip = AudioClip::Create("tone", 6000, 1, std::vector<int16_t>(static_cast<size_t>(6000 * seconds), 100));
        GameObject* go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
    /// Frames stepped until the source stops (at most limit).
    int FramesUntilSilent(AudioSource* s, int limit = 1000) {
        // The limit keeps a source that never stops from hanging the test; a result equal to limit
        // means it was still playing.
        int frames = 0;
        while (s->isPlaying() && frames < limit) {
            world.Step();
            ++frames;
        }
        return frames;
    }
    TestWorld world;
};

TEST_F(AudioSourceTest, PlayRunsForTheClipLengthThenStops) {
    AudioSource* s = MakeSource(0.5f);  // 30 frames
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    world.Step(10);
    EXPECT_NEAR(s->time(), 10.0f / 60.0f, 1e-4f);
    // 10 of the 30 frames are already spent.
    EXPECT_EQ(FramesUntilSilent(s), 20);
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchScalesPlayingTime) {
    struct Case {
        float pitch;
        int frames;
    };
    // A frame consumes pitch / 60 s of clip, so 0.5 s lasts 0.5 * 60 / pitch frames: 15 at pitch
    // 2, 60 at pitch 0.5.
    const Case cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource(0.5f);
        s->pitch = c.pitch;
        s->Play();
        EXPECT_EQ(FramesUntilSilent(s), c.frames);
    }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWraps) {
    AudioSource* s = MakeSource(0.25f);
    s->loop = true;
    s->Play();
    world.Step(20);  // 1/3 s
    EXPECT_TRUE(s->isPlaying());
    // 0.3333 s played less one full pass of 0.25 s leaves 0.0833 s.
    EXPECT_NEAR(s->time(), 1.0f / 3.0f - 0.25f, 1e-4f);
}

TEST_F(AudioSourceTest, StopSeekAndRestart) {
    AudioSource* s = MakeSource(10.0f);
    s->Play();
    world.Step(6);
    s->SetTime(6.2f);  // the music's intense part
    world.Step();
    EXPECT_NEAR(s->time(), 6.2f + 1.0f / 60.0f, 1e-4f);
    s->Play();  // a playing source starts over
    EXPECT_EQ(s->time(), 0.0f);
    world.Step();
    EXPECT_NEAR(s->time(), 1.0f / 60.0f, 1e-4f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    s->SetTime(2.0f);  // set while stopped: the next Play starts there
    s->Play();
    world.Step();
    EXPECT_NEAR(s->time(), 2.0f + 1.0f / 60.0f, 1e-4f);
    s->SetTime(99.0f);
    EXPECT_EQ(s->time(), 10.0f);  // clamped to the clip
}

TEST_F(AudioSourceTest, DisablingOrChangingTheClipStops) {
    AudioSource* s = MakeSource(1.0f);
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // Emptied so that the count below covers this one refused Play.
    world.log().Clear();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.log().Count("Can not play a disabled audio source"), 1);
    s->SetEnabled(true);  // playOnAwake: enabling plays
    EXPECT_TRUE(s->isPlaying());
    // The new clip lasts 0.1 s and a step 1/60 s, so the stop comes from the change of clip and
    // not from reaching an end.
    s->clip = AudioClip::Create("other", 6000, 1, std::vector<int16_t>(600, 1));
    world.Step();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->clip.reset();
    // Stopped first, so the last check depends on Play alone.
    s->Stop();
    s->Play();  // no clip: nothing to play
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ContentFieldsLoadAndPlayOnAwake) {
    ASSERT_TRUE(world.Load("AudioSources"));
    auto* s = world.Find("Jukebox")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->name(), "tone");
    EXPECT_EQ(s->volume, 0.5f);
    EXPECT_EQ(s->pitch, 1.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(s->minDistance, 50.0f);
    EXPECT_EQ(s->maxDistance, 100.0f);
    EXPECT_EQ(s->dopplerLevel, 0.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(world.Find("Quiet")->GetComponent<AudioSource>()->isPlaying());
    auto& audio = world.engine().GetModule<AudioModule>();
    ASSERT_NE(audio.listener(), nullptr);
    EXPECT_EQ(audio.listener()->gameObject()->name(), "Main Camera");
    // At pitch 1.5 these 60 frames cover 1.5 s of clip time.
    world.Step(60);
    EXPECT_TRUE(s->isPlaying());  // loops
}

TEST_F(AudioSourceTest, DefaultsSuitFlatSounds) {
    AudioSource s;
    EXPECT_EQ(s.volume, 1.0f);
    EXPECT_EQ(s.pitch, 1.0f);
    EXPECT_FALSE(s.loop);
    EXPECT_EQ(s.spatialBlend, 0.0f);
    EXPECT_TRUE(s.playOnAwake);
    EXPECT_EQ(s.dopplerLevel, 1.0f);
}

}  // namespace
}  // namespace cs::test
