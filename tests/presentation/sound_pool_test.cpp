/*
 * Checks the pool of sound players that the start scene's manager owns: which player takes a
 * request, when it becomes free again, and what happens once none is left. The fixture loads that
 * scene for each test and holds on to the manager it spawns; the tests then play cues and step the
 * world frame by frame. A pool player counts as busy while its component is enabled, and it is
 * released during a step after its sound has ended, so step counts are chosen against clip lengths
 * in frames. The last test covers pitch under slow motion, apart from the pool.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "presentation/AudioCrumb.h"
#include "presentation/AudioCrumbs.h"
#include "presentation/AudioManager.h"
#include "presentation/AudioPlayer.h"
#include "presentation/PitchAdjuster.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// A clip that lasts the given number of 1/60 s frames at pitch 1 (null backend).
std::shared_ptr<AudioClip> ClipOfFrames(int frames, const char* name = "tone") {
    // At 6000 samples a second, one 1/60 s frame is 100 samples, so 5 frames make 500 samples.
    return AudioClip::Create(name, 6000, 1, std::vector<int16_t>(static_cast<size_t>(100 * frames), 100));
}

// The game's own start scene: its root spawns the manager list, the sound pool among it.
class SoundPool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Load("Start"));
        manager = AudioManager::i();
        ASSERT_NE(manager, nullptr);
    }
    // Counts from 1 to match the object names; 0 would wrap round to a huge index.
    AudioPlayer* Player(int n) { return manager->audioObjects[static_cast<size_t>(n - 1)].get(); }
    // Emergency players are outside audioObjects, so they never add to this count.
    int BusyCount() {
        int busy = 0;
        for (auto& p : manager->audioObjects) busy += p->enabled() ? 1 : 0;
        return busy;
    }
    AudioCrumb Cue(int frames) { return AudioCrumb{1.0f, 0.8f, ClipOfFrames(frames)}; }

    TestWorld world{ContentDir()};
    AudioManager* manager = nullptr;
};

TEST_F(SoundPool, StartUpMakesTwentyFreePlayersUnderTheKeptManager) {
    EXPECT_EQ(manager->gameObject()->name(), "AudioManager");
    ASSERT_EQ(manager->audioObjects.size(), 20u);
    for (int n = 1; n <= 20; ++n) {
        AudioPlayer* p = Player(n);
        EXPECT_EQ(p->gameObject()->name(), "AudioPlayer " + std::to_string(n));
        EXPECT_EQ(p->transform()->parent(), manager->transform());
        EXPECT_FALSE(p->enabled());
        ASSERT_NE(p->AudioSource(), nullptr);
        EXPECT_FALSE(p->AudioSource()->enabled());
        EXPECT_EQ(p->AudioSource()->minDistance, 50.0f);
        EXPECT_EQ(p->AudioSource()->maxDistance, 100.0f);
        EXPECT_EQ(p->AudioSource()->dopplerLevel, 0.0f);
    }
    ASSERT_TRUE(world.Load("Start"));  // a second root destroys itself; the pool survives the load
    EXPECT_EQ(AudioManager::i(), manager);
    EXPECT_NE(Player(20), nullptr);
}

TEST_F(SoundPool, TwentyFirstSoundInAFrameLogsAndPlaysOnADiscardedEmergencyPlayer) {
    world.log().Clear();
    const AudioCrumb cue = Cue(5);
    // No step runs between these calls, so no player can be released and each call needs another
    // one.
    for (int i = 0; i < 20; ++i) cue.Play();
    EXPECT_EQ(BusyCount(), 20);
    EXPECT_EQ(world.log().Count("No available AudioClip objects!"), 0);

    cue.Play();
    EXPECT_EQ(world.log().Count("No available AudioClip objects!"), 1);
    GameObject* extra = world.Find("AudioPlayer (Emergency)");
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(manager->audioObjects.size(), 20u);

    // Two steps more than the five-frame clip, leaving room for the step that notices the end.
    world.Step(7);
    EXPECT_EQ(world.Find("AudioPlayer (Emergency)"), nullptr);
    EXPECT_EQ(BusyCount(), 0);
    cue.Play();
    EXPECT_TRUE(Player(1)->enabled());
}

// A flood of sounds (a peer's messages, a game that never ends) keeps as many emergency players as
// the pool holds: past them the oldest one's sound makes way for the newest.
TEST_F(SoundPool, AFloodOfSoundsKeepsTheEmergencyPlayersBoundedTheNewestAlwaysPlaying) {
    // 600 frames outlast the 30-frame flood, so no sound ends by itself and room must come from
    // displacing older ones.
    const AudioCrumb cue = Cue(600);
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 100; ++i) cue.Play();
        world.Step();
    }
    EXPECT_EQ(manager->EmergencyPlayerCount(), AudioManager::kMaxEmergencyPlayers);
    // Counting children as well shows that displaced players leave the scene, not just the
    // manager's count.
    EXPECT_EQ(manager->transform()->childCount(), 20 + AudioManager::kMaxEmergencyPlayers);
    AudioPlayer* newest = manager->PlayClip(ClipOfFrames(600), 1.0f, 1.0f);
    EXPECT_TRUE(newest->emergency && newest->AudioSource()->isPlaying());
    world.Step(601);
    EXPECT_EQ(manager->EmergencyPlayerCount(), 0) << "the emergency players go once their sounds end";
    EXPECT_EQ(BusyCount(), 0);
}

TEST_F(SoundPool, APlayerStaysBusyUntilTheAfterFrameStepThatSeesItsSoundEnded) {
    Cue(2).Play();
    world.Step(2);  // the sound ends in this frame's audio step, after the players' after-frame step
    EXPECT_FALSE(Player(1)->AudioSource()->isPlaying());
    EXPECT_TRUE(Player(1)->enabled());
    // Player 1 is silent here but still enabled, so this cue has to go to player 2.
    Cue(10).Play();
    EXPECT_TRUE(Player(2)->enabled());

    world.Step();
    EXPECT_FALSE(Player(1)->enabled());
    EXPECT_EQ(Player(1)->AudioSource()->clip, nullptr);
    EXPECT_FALSE(Player(1)->AudioSource()->enabled());
    // Player 2 is still sounding, so getting player 1 shows that a released slot is used again.
    Cue(10).Play();
    EXPECT_TRUE(Player(1)->enabled());
}

TEST_F(SoundPool, PositionalSoundMovesItsPlayerAndAFlatOneOnTheSamePlayerIsNotPositional) {
    const Vector3 at{12, 1, -4};
    AudioPlayer* p = manager->PlayClipAtPosition(ClipOfFrames(1), at, 0.5f, 1.1f);
    ASSERT_EQ(p, Player(1));
    EXPECT_EQ(p->transform()->position(), at);
    EXPECT_EQ(p->AudioSource()->spatialBlend, 1.0f);
    EXPECT_EQ(p->AudioSource()->volume, 0.5f);
    EXPECT_EQ(p->AudioSource()->pitch, 1.1f);
    world.Step(3);
    ASSERT_FALSE(p->enabled());

    ASSERT_EQ(manager->PlayClip(ClipOfFrames(4), 1.0f, 1.0f), p);
    EXPECT_EQ(p->AudioSource()->spatialBlend, 0.0f);
    // A flat sound leaves the player where the last positional one put it; the zero spatial blend
    // is what makes it flat.
    EXPECT_EQ(p->transform()->position(), at);
    EXPECT_TRUE(p->AudioSource()->isPlaying());
}

TEST_F(SoundPool, CuesWithoutClipOrVolumeAreSilent) {
    world.log().Clear();
    // The second value is the volume: zero, below zero, then a good volume with no clip.
    const AudioCrumb silent[] = {{1.0f, 0.0f, ClipOfFrames(3)}, {1.0f, -1.0f, ClipOfFrames(3)}, {1.0f, 1.0f, nullptr}};
    for (const AudioCrumb& cue : silent) cue.Play();
    AudioCrumbs{}.Play();
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(world.log().lines().size(), 0u);
}

TEST_F(SoundPool, CueSetsPlayEachOfTheirCues) {
    AudioCrumbs set;
    for (const char* name : {"a", "b", "c"}) set.crumbs.push_back({1.0f, 1.0f, ClipOfFrames(1, name)});
    std::set<std::string> heard;
    // If each pick were an even draw from three, 40 rounds would miss a name about three times in
    // ten million.
    for (int i = 0; i < 40; ++i) {
        set.Play();
        // Read before stepping, because a released player's clip is null.
        heard.insert(Player(1)->AudioSource()->clip->name());
        // Three steps release player 1 from its one-frame clip, so the next round lands on it
        // again.
        world.Step(3);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(SoundPool, PitchAdjusterFollowsSlowMotionAndComesBack) {
    GameObject* crowd = GameObject::Create("Crowd");
    auto* source = crowd->AddComponent<AudioSource>();
    source->clip = ClipOfFrames(600);
    source->loop = true;
    crowd->AddComponent<PitchAdjuster>();
    source->Play();
    Time::timeScale = 0.2f;
    world.Step();
    EXPECT_FLOAT_EQ(source->pitch, 0.2f);
    // The time scale is global, so this line also restores it for whatever runs next.
    Time::timeScale = 1.0f;
    world.Step();
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
}

}  // namespace
}  // namespace cs::test
