/*
 * Measures the sound that actually comes out of the OpenAL backend, by rendering it into memory
 * and checking loudness, length and pitch. SetUp hands a loopback backend to the world's
 * AudioModule and keeps a pointer to it for Render. The tests follow one order: change a source or
 * the listener, call world.Step to pass the change on, then Render and measure. Many of them throw
 * away a short first Render so that the start or a gain change does not colour the measurement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WavBytes.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// Output rate of the mixer; the tone is stored at 22050 Hz, so playing it also involves
// resampling.
constexpr int kRate = 44100;
constexpr float kSilence = 1e-4f;

// OpenAL Soft's loopback device: the test mixes samples by hand, no sound device needed.
class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto backend = OpenAlAudioBackend::OpenLoopback(kRate, error);
        ASSERT_TRUE(backend) << error;
        // Taken before the move: the module owns the backend from then on, and this pointer is
        // good only while the module keeps it.
        mixer = backend.get();
        world.engine().GetModule<AudioModule>().SetBackend(std::move(backend));
        GameObject* ears = GameObject::Create("Main Camera");
        ears->AddComponent<AudioListener>();
        // 440 Hz for 0.25 s is about 110 whole cycles, so a looped tone joins up almost
        // seamlessly.
        tone = AudioClip::Create("tone", 22050, 1, Sine(22050, 0.25f, 440.0f));
    }
    // The volume is static and would otherwise carry over from the listener test into later ones.
    void TearDown() override { AudioListener::volume = 1.0f; }

    AudioSource* MakeSource(Vector3 at = {}) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = tone;
        return s;
    }
    /// Mixes seconds of stereo output.
    std::vector<float> Render(float seconds) {
        // Two interleaved floats per frame: 0.1 s gives 4410 frames and 8820 floats.
        std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
        mixer->RenderSamples(out.data(), static_cast<int>(out.size() / 2));
        return out;
    }
    static float Rms(const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += static_cast<double>(v) * v;
        return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }
    /// Stereo frames from the start to the last audible one.
    static int AudibleFrames(const std::vector<float>& s) {
        // Searches backwards through both channels. Index 9 belongs to the fifth frame: 9 / 2 + 1
        // = 5.
        for (size_t i = s.size(); i-- > 0;)
            if (std::fabs(s[i]) > kSilence) return static_cast<int>(i / 2 + 1);
        return 0;
    }

    TestWorld world;
    OpenAlAudioBackend* mixer = nullptr;
    std::shared_ptr<AudioClip> tone;
};

TEST_F(Loopback, APlayedClipSoundsAndStopSilencesIt) {
    EXPECT_EQ(Rms(Render(0.05f)), 0.0f);
    AudioSource* s = MakeSource();
    s->loop = true;
    s->Play();
    world.Step();
    // A sine of amplitude 0.5 has an RMS of about 0.35, which leaves the mixer room to turn it
    // down.
    EXPECT_GT(Rms(Render(0.1f)), 0.1f);
    s->Stop();
    world.Step();
    Render(0.01f);  // the mixer's short fade-out
    EXPECT_LT(Rms(Render(0.1f)), kSilence);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Loopback, AClipEndsOnItsOwnAndPitchTwoHalvesItsLength) {
    AudioSource* s = MakeSource();
    s->Play();
    world.Step();
    int normal = AudibleFrames(Render(0.5f));
    // 0.25 s is 11025 frames, give or take 441 (10 ms).
    EXPECT_NEAR(normal, kRate / 4, kRate / 100);
    world.Step();
    EXPECT_FALSE(s->isPlaying());
    s->pitch = 2.0f;
    s->Play();
    world.Step();
    int fast = AudibleFrames(Render(0.5f));
    EXPECT_NEAR(static_cast<float>(fast) / static_cast<float>(normal), 0.5f, 0.03f);
}

TEST_F(Loopback, APositionalSourceIsQuieterFarAway) {
    struct Case {
        float distance;
        float gain;  ///< min distance / distance, held within min and beyond max distance
    };
    // With a min distance of 1 and a max of 100, 0.5 counts as 1 and 300 counts as 100; 40 gives 1
    // / 40 = 0.025.
    const Case cases[] = {{0.5f, 1.0f}, {2.0f, 0.5f}, {40.0f, 0.025f}, {100.0f, 0.01f}, {300.0f, 0.01f}};
    // An unpositioned source sets the reference, so the ratios below do not depend on the mixer's
    // overall level.
    AudioSource* flat = MakeSource();
    flat->loop = true;
    flat->Play();
    world.Step();
    Render(0.05f);
    float reference = Rms(Render(0.1f));
    flat->Stop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        AudioSource* s = MakeSource({0, 0, c.distance});
        s->spatialBlend = 1.0f;
        s->minDistance = 1.0f;
        s->maxDistance = 100.0f;
        s->loop = true;
        s->Play();
        world.Step();
        Render(0.05f);
        float heard = Rms(Render(0.1f));
        // The fixed 0.002 keeps the margin usable at small gains: 0.0035 for a gain of 0.01, 0.077
        // for 0.5.
        EXPECT_NEAR(heard / reference, c.gain, c.gain * 0.15f + 0.002f);
        // The source stays in the world, so its loop would otherwise be mixed into the next case.
        s->Stop();
    }
}

/// Frequency of the left channel from its rising zero crossings.
float Frequency(const std::vector<float>& s) {
    // Left samples sit at even indexes. Over 0.2 s one crossing more or less shifts the result by
    // 5 Hz.
    int crossings = 0;
    for (size_t i = 2; i < s.size(); i += 2)
        if (s[i - 2] < 0.0f && s[i] >= 0.0f) ++crossings;
    return static_cast<float>(crossings) / (static_cast<float>(s.size() / 2) / kRate);
}

TEST_F(Loopback, AnApproachingSourceSoundsHigherUnlessDopplerIsOff) {
    struct Case {
        float dopplerLevel;
        float hz;
    };
    // Closing in at 100 m/s raises the tone to 440 * 343.3 / 243.3, about 621 Hz.
    const Case cases[] = {{1.0f, 440.0f * 343.3f / (343.3f - 100.0f)}, {0.0f, 440.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dopplerLevel);
        AudioSource* s = MakeSource({0, 0, 50});
        s->spatialBlend = 1.0f;
        // The source stays within the min distance during its move, so its loudness does not
        // change.
        s->minDistance = 100.0f;
        s->maxDistance = 200.0f;
        s->dopplerLevel = c.dopplerLevel;
        s->loop = true;
        s->Play();
        // No velocity is set anywhere; the speed has to come from the move between this step and
        // the next.
        world.Step();
        s->transform()->SetPosition({0, 0, 50 - 100.0f * world.frameDelta});  // 100 m/s toward the listener
        world.Step();
        Render(0.02f);
        EXPECT_NEAR(Frequency(Render(0.2f)), c.hz, 12.0f);
        s->Stop();
    }
}

TEST_F(Loopback, ListenerVolumeScalesEverything) {
    AudioSource* s = MakeSource();
    s->loop = true;
    s->Play();
    world.Step();
    Render(0.05f);
    float full = Rms(Render(0.1f));
    AudioListener::volume = 0.0f;
    world.Step();
    Render(0.05f);
    EXPECT_LT(Rms(Render(0.1f)), full * 0.01f);
}

// Uses its own world instead of the Loopback fixture, so UseSoundDevice is what chooses the
// output.
TEST(SoundDevice, WithoutOneTheGamePlaysOnSilently) {
    TestWorld world;  // the tests run with ALSOFT_DRIVERS=null: a device that mixes into nothing
    auto& audio = world.engine().GetModule<AudioModule>();
    audio.UseSoundDevice();
    GameObject* go = GameObject::Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("tone", 22050, 1, Sine(22050, 0.1f, 440.0f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    world.Step();
    EXPECT_EQ(world.log().ErrorCount(), 0);
}

}  // namespace
}  // namespace cs::test
