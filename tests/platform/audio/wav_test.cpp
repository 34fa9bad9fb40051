/*
 * Feeds WAV files built in memory, and a few read from disk, to AudioClip and checks either the
 * decoded samples or the exact error text. The helpers from WavBytes.h assemble well-formed files,
 * which the failure cases then damage or fill with unsupported values. The later tests go through
 * Assets and LoadWavFile to cover naming, sharing and the sounds that ship with the game.
 */
#include <gtest/gtest.h>

#include "WavBytes.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Assets.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// Takes ints so that 0xFF, plain numbers and character literals can share a list; each is cut to
// its low 8 bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> b;
    for (int x : v) b.push_back(static_cast<uint8_t>(x));
    return b;
}

TEST(Wav, ReadsPcmOfEveryShapeWeSupport) {
    // FmtChunk supplies the 16 basic bytes; the extension brings the chunk to 40. Its size field
    // of 22 covers valid bits (2), channel mask (4) and GUID (16). The GUID opens with the real
    // format code, 1 for PCM, and the remaining 14 bytes are left zero.
    std::vector<uint8_t> extensible = FmtChunk(0xFFFE, 1, 8000, 16);
    Put16(extensible, 22);  // extension size, valid bits, channel mask, then the sub-format GUID
    Put16(extensible, 16);
    Put32(extensible, 4);
    Put16(extensible, 1);
    extensible.resize(extensible.size() + 14, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        // Samples are counted per channel: 8 data bytes of 16-bit stereo make 2. The values first
        // and second are neighbours in the interleaved data, so in stereo they are the left and
        // right of one frame.
        int rate, channels, samples;
        int16_t first, second;
    };
    // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 128 becomes 0. In the stereo
    // row the bytes 0xFF 0xFF read as -1. The odd LIST chunk checks that the reader steps over the
    // padding byte, and its 5 data bytes hold two samples and one leftover byte.
    const Case cases[] = {
        {"8-bit mono", Riff({{"fmt ", FmtChunk(1, 1, 11025, 8)}, {"data", Bytes({0, 128, 255})}}), 11025, 1, 3,
         -32768, 0},
        {"16-bit stereo", Riff({{"fmt ", FmtChunk(1, 2, 22050, 16)}, {"data", Bytes({1, 0, 0xFF, 0xFF, 0, 0x80, 0xFF, 0x7F})}}),
         22050, 2, 2, 1, -1},
        {"odd chunk before the format, partial frame dropped",
         Riff({{"LIST", Bytes({1, 2, 3})}, {"fmt ", FmtChunk(1, 1, 44100, 16)}, {"data", Bytes({2, 0, 3, 0, 9})}}), 44100,
         1, 2, 2, 3},
        {"extensible PCM", Riff({{"fmt ", extensible}, {"data", Bytes({5, 0, 6, 0})}}), 8000, 1, 2, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::FromWav("x", c.file, error);
        // Fatal, because the checks below dereference the clip.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->samples(), c.samples);
        EXPECT_EQ(clip->data()[0], c.first);
        EXPECT_EQ(clip->data()[1], c.second);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.samples) / static_cast<float>(c.rate));
    }
}

TEST(Wav, RefusesMalformedFilesWithAClearError) {
    std::vector<uint8_t> lying = Riff({{"fmt ", FmtChunk(1, 1, 8000, 16)}, {"data", Bytes({1, 0})}});
    // The file ends with the 4 size bytes and 2 data bytes, so the size starts 6 bytes from the
    // end.
    lying[lying.size() - 6] = 0xFF;  // data chunk claims 0xFFFFFFFF bytes
    lying[lying.size() - 5] = 0xFF;
    lying[lying.size() - 4] = 0xFF;
    lying[lying.size() - 3] = 0xFF;
    std::vector<uint8_t> cut = Riff({{"fmt ", FmtChunk(1, 1, 8000, 16)}, {"data", Bytes({1, 0, 2, 0})}});
    // One data byte remains while the chunk header still promises 4.
    cut.resize(cut.size() - 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* error;
    };
    // Rows with an empty data chunk expect the complaint about the format, so a bad format must be
    // reported ahead of absent samples.
    const Case cases[] = {
        {"empty", {}, "not a WAV file"},
        {"other RIFF", Bytes({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}), "not a WAV file"},
        {"chunk size past the end", lying, "WAV chunk runs past the end of the file"},
        {"truncated data", cut, "WAV chunk runs past the end of the file"},
        {"data before format", Riff({{"data", Bytes({1, 0})}, {"fmt ", FmtChunk(1, 1, 8000, 16)}}),
         "WAV data comes before its format"},
        {"float samples", Riff({{"fmt ", FmtChunk(3, 1, 8000, 32)}, {"data", Bytes({0, 0, 0, 0})}}),
         "WAV is not PCM (format 3)"},
        {"24-bit", Riff({{"fmt ", FmtChunk(1, 1, 8000, 24)}, {"data", Bytes({0, 0, 0})}}),
         "WAV has 24-bit samples (8 or 16 are supported)"},
        {"six channels", Riff({{"fmt ", FmtChunk(1, 6, 8000, 16)}, {"data", {}}}),
         "WAV has 6 channels (1 or 2 are supported)"},
        {"rate zero", Riff({{"fmt ", FmtChunk(1, 1, 0, 16)}, {"data", {}}}), "WAV sample rate 0 is out of range"},
        {"short format", Riff({{"fmt ", Bytes({1, 0, 1, 0})}, {"data", {}}}), "WAV format chunk is too short"},
        {"no data", Riff({{"fmt ", FmtChunk(1, 1, 8000, 16)}}), "WAV has no sample data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav("bad.wav", c.file, error));
        // Compared in full: the name passed to FromWav, a colon and the problem.
        EXPECT_EQ(error, std::string("bad.wav: ") + c.error);
    }
}

TEST(Wav, ContentLoadsClipsOnceAndNamesTheFileOnFailure) {
    TestWorld world;
    auto a = Assets::Load<AudioClip>("sounds/tone.wav");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "tone");
    EXPECT_EQ(a->frequency(), 8000);
    EXPECT_NEAR(a->length(), 0.1f, 1e-6f);
    // Compares pointers: a second load has to return the same clip, not an equal copy.
    EXPECT_EQ(Assets::Load<AudioClip>("sounds/tone.wav"), a);
    std::string error;
    EXPECT_FALSE(Assets::Load<AudioClip>("sounds/missing.wav", error));
    EXPECT_NE(error.find("sounds/missing.wav"), std::string::npos) << error;
    // The file exists but holds JSON, so it must fail on its contents.
    EXPECT_FALSE(Assets::Load<AudioClip>("scenes/Lifecycle.json", error));
    EXPECT_NE(error.find("Lifecycle.json: not a WAV file"), std::string::npos) << error;
    EXPECT_FALSE(AudioClip::LoadWavFile(FixturesDir() + "/sounds", error));
    EXPECT_NE(error.find("sounds: is not a sound file"), std::string::npos) << error;
}

TEST(Wav, TheGameSoundsAreSmallMonoClipsAndTheTitleTrackReachesItsIntensePart) {
    for (const char* name : {"bounce", "swish", "buzzer", "click", "title"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto clip = AudioClip::LoadWavFile(ContentDir() + "/sounds/" + name + ".wav", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_EQ(clip->channels(), 1);
        int peak = 0;
        // Widened to int first, so that a sample of -32768 counts as 32768 and fails the clipping
        // check.
        for (int16_t v : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000);   // audible
        EXPECT_LT(peak, 32767);  // not clipped
    }
    std::string error;
    // Dereferenced unchecked: the loop has already loaded this file, and a failure there ends the
    // test.
    EXPECT_GT(AudioClip::LoadWavFile(ContentDir() + "/sounds/title.wav", error)->length(), 6.2f);
}

}  // namespace
}  // namespace cs::test
