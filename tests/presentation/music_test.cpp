/*
 * Checks which track plays, from where and how loud, as scenes, the saved switch, screens and
 * dunks change, and which ambience loop a court gets. The music manager outlives scene loads,
 * while the audio source it drives belongs to the court, so the tests follow how it takes a
 * source, loses it and takes the next. They drive the manager's calls and read the result from the
 * source's clip, volume, time and playing state. The dunk cases go through the real slow motion
 * and its end event; the ambience cases first check the choice by name, then the loop that really
 * plays.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/CloudPrefs.h"
#include "modes/DunkManager.h"
#include "modes/MultiplayerGameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/prefs/PlayerPrefs.h"
#include "presentation/AmbientAudio.h"
#include "presentation/MusicManager.h"
#include "simulation/Court.h"
#include "support/CourtWorld.h"

namespace cs::test {
namespace {

// 60000 samples at 6000 a second in one channel make the 10 s, long enough for a jump to 6.2 s to
// land inside the clip.
std::shared_ptr<AudioClip> Track(const char* name) {
    return AudioClip::Create(name, 6000, 1, std::vector<int16_t>(60000, 100));  // 10 s
}

// The music manager kept beside the real court, made from its game template as the start-up root
// makes it; its start takes the court's "Audio/Music" source.
class Music : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        music = MakeManager();
        ASSERT_NE(music, nullptr);
    }
    // The manager is kept across scene loads, and the step afterwards lets its start run. Before
    // that step it has no source to hand out, so callers may use MusicSource only on what this
    // returns.
    MusicManager* MakeManager() {
        MusicManager* made = world.In([] {
            GameObject* go = Instantiate(ContentLibrary::Get().LoadTemplate("MusicManager"));
            DontDestroyOnLoad(go);
            return go->GetComponent<MusicManager>();
        });
        world.Step();
        return made;
    }
    // Looks the object up afresh on each call, since a scene load replaces it, and gives null once
    // it is gone.
    AudioSource* CourtSource() {
        GameObject* go = world.Find("Audio/Music");
        return go ? go->GetComponent<AudioSource>() : nullptr;
    }
    CourtWorld world;
    MusicManager* music = nullptr;
};

TEST_F(Music, TakesEachScenesSourceWithTheTitleTrackAndLetsAGoneSourceGo) {
    EXPECT_TRUE(music->MusicOn());  // first run: no saved switch
    // Falling back to "on" must not write the default into the preferences.
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
    AudioSource* source = music->MusicSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source, CourtSource());
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip, music->titleTrack);
    EXPECT_NE(source->clip->name().find("title"), std::string::npos);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_FALSE(source->isPlaying());
    music->PlayMusic();
    EXPECT_TRUE(source->isPlaying());

    // A scene load without a music object (the court's dressing) keeps the source.
    ASSERT_TRUE(world.Load("Court-1000", LoadSceneMode::Additive));
    EXPECT_EQ(music->MusicSource(), source);

    // The scene's music object goes: the handle reads as none and every call does nothing.
    world.In([&] { Destroy(world.Find("Audio")); });
    // Destruction takes effect with the frame, so the handle is read only after a step.
    world.Step();
    EXPECT_EQ(music->MusicSource(), nullptr);
    const std::shared_ptr<AudioClip> other = Track("other");
    music->PlayMusic();
    music->PlayTrack(other);
    music->RevertTrack();
    music->PlayIntense();
    music->StopMusic();
    // Toggled twice so that the switch ends where it began; both calls run without a source to
    // start or stop.
    music->Toggle();
    music->Toggle();
    // Raised with no player as well as no source; the manager's handler has to bear both.
    DunkManager::dunkEndEvent.Raise(nullptr);
    EXPECT_TRUE(music->MusicOn());

    // The next court's source is taken, with the title track back on it.
    ASSERT_TRUE(world.Load("Court Base"));
    ASSERT_NE(CourtSource(), nullptr);
    EXPECT_EQ(music->MusicSource(), CourtSource());
    EXPECT_EQ(CourtSource()->clip, music->titleTrack);
}

TEST_F(Music, SavedSwitchPersistsAndMutesEveryPlayButStopAndTheJump) {
    AudioSource* source = music->MusicSource();
    ASSERT_NE(source, nullptr);
    music->PlayMusic();
    music->Toggle();
    EXPECT_FALSE(music->MusicOn());
    // The default of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_FALSE(source->isPlaying());

    const std::shared_ptr<AudioClip> other = Track("other");
    music->PlayMusic();
    music->PlayTrack(other);
    EXPECT_FALSE(source->isPlaying());
    // With the music off, PlayTrack doesn't even swap the clip, so the title track is still there
    // when the music comes back.
    EXPECT_EQ(source->clip, music->titleTrack);
    // Put on by hand because PlayTrack is muted; without another clip on the source, a RevertTrack
    // that did nothing would look the same as one that worked.
    source->clip = other;
    music->RevertTrack();
    EXPECT_EQ(source->clip, other);
    music->PlayIntense();  // acts with music off
    // Read with no step in between, so the time is still the jump's own target and the tolerance
    // can be tight.
    EXPECT_NEAR(source->time(), 6.2f, 1e-3f);

    // A later run reads the switch off.
    world.In([&] { Destroy(music->gameObject()); });
    world.Step();
    // Closing the preferences ends the first run, so the new manager has to find the switch in
    // what was saved. The old manager is destroyed before, so only one is alive.
    PlayerPrefs::Close();
    music = MakeManager();
    EXPECT_FALSE(music->MusicOn());
    source = music->MusicSource();
    ASSERT_NE(source, nullptr);
    // Started on the source itself, since the manager's own play calls are muted and would leave
    // StopMusic nothing to stop.
    source->Play();
    music->StopMusic();  // acts with music off
    EXPECT_FALSE(source->isPlaying());

    // On again: saved 1, and the source plays at the title volume whatever track it holds.
    source->clip = other;
    // Moved away from the title volume, so the 0.4 below can only come from Toggle.
    source->volume = 1.0f;
    music->Toggle();
    EXPECT_TRUE(music->MusicOn());
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, other);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
}

TEST_F(Music, ScreenTracksPlayFromTheirStartAndTheTitleTrackComesBackOnce) {
    AudioSource* source = music->MusicSource();
    ASSERT_NE(source, nullptr);
    music->PlayMusic();
    // Lets the title track run on for half a second, so that a start from 0 can be told from a
    // clip swapped at the old position.
    world.StepSeconds(0.5f);
    const std::shared_ptr<AudioClip> store = Track("store");
    music->PlayTrack(store);
    EXPECT_EQ(source->clip, store);
    // Screen tracks play at 0.6 and the title track at 0.4, so each change of track has to set the
    // volume too.
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.0f, 0.05f);

    world.StepSeconds(0.5f);
    music->RevertTrack();
    EXPECT_EQ(source->clip, music->titleTrack);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.0f, 0.05f);

    // The title track already on: left alone, not restarted.
    world.StepSeconds(0.5f);
    // More than 0.3 s shows that the track is really moving; the same time after RevertTrack then
    // shows that it was not started again.
    const float before = source->time();
    EXPECT_GT(before, 0.3f);
    music->RevertTrack();
    EXPECT_NEAR(source->time(), before, 1e-3f);
}

// The dunk's slow motion ends: only the main player's dunk, offline, with the music on and playing,
// jumps the music to 6.2 s.
TEST(MusicDunkJump, OnlyTheMainPlayersOfflineDunkJumpsToTheIntensePart) {
    // The first case meets every condition for the jump, and each of the others breaks just one,
    // so a failure points at the condition that is not being checked.
    struct Case {
        const char* name;
        bool mainDunks, online, musicOn;
        bool jumps;
    };
    for (const Case& c : {Case{"main player", true, false, true, true}, Case{"bot", false, false, true, false},
                          Case{"main player online", true, true, true, false},
                          Case{"music off", true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        CourtWorld world;
        ASSERT_TRUE(world.ok());
        MusicManager* music = world.In([] {
            GameObject* go = Instantiate(ContentLibrary::Get().LoadTemplate("MusicManager"));
            DontDestroyOnLoad(go);
            // The slow motion needs a DunkManager, reached below through DunkManager::i(). It is
            // made together with the music manager, so one step starts both.
            GameObject::Create("Slow Motion")->AddComponent<DunkManager>();
            return go->GetComponent<MusicManager>();
        });
        world.Step();
        Player* main = world.SpawnPlayer({10, 0, 0}, 0, true);
        Player* bot = world.SpawnPlayer({-10, 0, 0}, 1, false, 1001);
        ASSERT_TRUE(main && bot);
        world.Find("Managers")->GetComponent<MultiplayerGameManager>()->multiplayerGame = c.online;
        // Switched before the source is played, because turning the music off stops the source.
        if (!c.musicOn) music->Toggle();
        AudioSource* source = music->MusicSource();
        ASSERT_NE(source, nullptr);
        source->Play();  // playing whatever the switch says, so only the switch keeps it still

        world.In([&] { DunkManager::i()->Slowdown(c.mainDunks ? main : bot); });
        int frames = 0;
        bool ended = false;
        // Subscribed after Slowdown but before any step, in time for an end that comes in a later
        // frame. It is declared after the flag it writes to, so it is destroyed first.
        Subscription end(DunkManager::dunkEndEvent, [&](Player*) { ended = true; });
        while (!ended && frames++ < 600) world.Step();
        // The loop gives up after 600 frames, 10 s at 60 a second, so a slow motion that never
        // ends fails here instead of hanging the test.
        ASSERT_TRUE(ended);
        // The clip began at 0 and the slow motion is short, so without a jump the time stays well
        // below 5 s; with one it is read within a frame of the jump, close to 6.2 s.
        if (c.jumps)
            EXPECT_NEAR(source->time(), 6.2f, 0.05f);
        else
            EXPECT_LT(source->time(), 5.0f);
    }
}

TEST(Ambience, CourtNamesPickTheirLoopAndAnyOtherNameTheFirst) {
    struct Case {
        const char* name;
        int clip;
    };
    // Names no list knows, such as "Court-1000" and the empty one, fall back to index 0, the same
    // loop that "Blades" and "Toronto" get.
    for (const Case& c : {Case{"Blades", 0}, Case{"Toronto", 0}, Case{"Buenos Aires", 1}, Case{"San Francisco", 1},
                          Case{"Roswell", 2}, Case{"San Jose", 3}, Case{"Sydney", 3}, Case{"Court-1000", 0},
                          Case{"", 0}})
        EXPECT_EQ(AmbientAudio::ClipIndexFor(c.name), c.clip) << c.name;
}

TEST(Ambience, EachShippedCourtStartsTheLoopOfItsPlaceOnTheAmbienceSource) {
    CourtWorld world;  // with the first team's court
    ASSERT_TRUE(world.ok());
    AudioSource* source = world.Find("Audio/Ambience")->GetComponent<AudioSource>();
    // Gives "none" unless a clip is set and also playing, so a loop that was chosen but never
    // started fails the search and shows up in the message.
    auto playing = [&] { return source->clip && source->isPlaying() ? source->clip->name() : std::string("none"); };
    EXPECT_NE(playing().find("ambient-harbour"), std::string::npos) << playing();
    struct Case {
        int team;
        const char* loop;
    };
    const Case cases[] = {{1001, "desert"}, {1002, "city"},  {1003, "city"},  {1004, "arena"},
                          {1005, "city"},   {1006, "city"},  {1007, "city"},  {1100, "arena"},
                          {1101, "arena"},  {1102, "city"},  {1103, "harbour"}};
    for (const Case& c : cases) {
        // Loaded additively, so the base court and its ambience source stay and the pointer taken
        // above remains valid. The courts pile up, and the newest one has to decide the loop.
        ASSERT_TRUE(world.Load("Court-" + std::to_string(c.team), LoadSceneMode::Additive));
        world.Step();
        EXPECT_NE(playing().find(std::string("ambient-") + c.loop), std::string::npos) << c.team << ": " << playing();
    }
}

}  // namespace
}  // namespace cs::test
