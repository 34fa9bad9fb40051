// The guided tutorial played through the input layer by the robot finger, and the tip dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/RewardScreen.h"
#include "menus/TitleManager.h"
#include "modes/Tutorial.h"
#include "modes/TutorialManager.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Services.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "support/GameWorld.h"
#include "support/Pointer.h"
#include "ui/PauseButton.h"
#include "ui/UIButton.h"

namespace cs::test {
namespace {

/// The tip a label shows, read as one line: the panel's wrapper breaks long tips into lines.
std::string TipOf(const Ref<TextMesh>& label) {
    // Newlines are dropped with nothing put in their place, so the space between two words has to
    // survive the wrapping: "the \ngym" reads "the gym", while "the\ngym" would read "thegym".
    std::string t = label->text();
    std::string out;
    for (char c : t)
        if (c != '\n') out += c;
    return out;
}

/// The events the tutorial sent, each as its name and, for a section, the section's name.
std::vector<std::string> TutorialEvents(const RecordingAnalytics& a) {
    std::vector<std::string> out;
    for (const RecordingAnalytics::Call& c : a.calls) {
        // Other analytics calls, and events without "Tutorial" in their name, are left out, so the
        // order checks see the tutorial's events alone.
        if (c.kind != RecordingAnalytics::Kind::Event || c.name.find("Tutorial") == std::string::npos) continue;
        const auto screen = c.parameters.find("Screen");
        // The Screen parameter tells sections apart: "Tutorial Section" with Screen "Shooting" is
        // listed as "Tutorial Section: Shooting".
        out.push_back(screen == c.parameters.end() ? c.name : c.name + ": " + screen->second);
    }
    return out;
}

// Finds the event of that exact name by its position, counting from 0; n goes down on matches
// alone because it is tested last. Returns null when there are fewer events. The pointer refers to
// the recorder's own entry, so it must not be used after the recorder is gone.
const RecordingAnalytics::Call* Nth(const RecordingAnalytics& a, const std::string& name, int n) {
    for (const RecordingAnalytics::Call& c : a.calls)
        if (c.kind == RecordingAnalytics::Kind::Event && c.name == name && n-- == 0) return &c;
    return nullptr;
}

// Runs the tutorial in a full game world. There is no world until Open() has been called, and the
// accessors look their object up afresh on each call, so they follow a change of scene.
class TutorialGame : public ::testing::Test {
public:
    TutorialManager* manager() { return world->In([] { return TutorialManager::i(); }); }
    Tutorial* tip() { return world->In([] { return Tutorial::i(); }); }
    Player* main() { return world->In([this] { return world->state()->MainPlayer().get(); }); }
    // Counts by the bare event name, under which the sections are all alike; to wait for one
    // section use RunUntilSection().
    int Sent(const std::string& name) { return world->analytics->Count(RecordingAnalytics::Kind::Event, name); }
    bool RunUntilSent(const std::string& name, int count, float seconds) {
        return world->RunUntil([&] { return Sent(name) >= count; }, seconds);
    }
    // Searches the whole history since Open(), so a section sent before the call satisfies it too.
    bool RunUntilSection(const std::string& screen, float seconds) {
        return world->RunUntil([&] {
            for (const std::string& e : TutorialEvents(*world->analytics))
                if (e == "Tutorial Section: " + screen) return true;
            return false;
        }, seconds);
    }
    void Open(bool finishedBefore) {
        world.reset();  // one world at a time: the old one's log capture goes first
        // The finished flag goes in through the constructor's callback rather than after it,
        // because the script's first event already reports it as HasFinished.
        world = std::make_unique<GameWorld>(GameType::Tutorial, 3, [finishedBefore] {
            CloudPrefs::SetInt("FinishedTutorial", finishedBefore ? 1 : 0);
        });
        ASSERT_TRUE(world->ok());
        // From here the robot finger plays along; a test that needs the hands off sets this back
        // to false.
        world->playing = true;
    }

    std::unique_ptr<GameWorld> world;
};

TEST_F(TutorialGame, AFirstRunGoesFromTheStickToADunkAndQuitsWithItsEventsInOrder) {
    Open(false);
    // The 150 s are an upper limit, and a timeout prints the events sent so far, which shows where
    // the script stopped.
    ASSERT_TRUE(RunUntilSent("Finish Tutorial", 1, 150.0f)) << ::testing::PrintToString(TutorialEvents(*world->analytics));
    std::vector<std::string> events = TutorialEvents(*world->analytics);
    // Repeats depend on how the shots and dunks went; the path itself does not.
    std::erase_if(events, [](const std::string& e) { return e.ends_with("Repeat") || e.ends_with("Retry Dunk"); });
    // "Tutorial Dunking" is sent twice, first when the shots have filled the dunk bar and then for
    // the dunk. The calls of Nth() below tell them apart by index 0 and 1.
    const std::vector<std::string> path{"Start Tutorial",          "Tutorial Section: Basic Movement",
                                        "Tutorial Section: Shooting", "Tutorial Dunking",
                                        "Tutorial Section: Start Dunk", "Tutorial Dunking",
                                        "Finish Tutorial"};
    EXPECT_EQ(events, path);
    // The events report the state from before this run, so even "Finish Tutorial" says False
    // although the saved flag reads 1 afterwards.
    for (const char* name : {"Start Tutorial", "Tutorial Dunking", "Finish Tutorial"})
        EXPECT_EQ(Nth(*world->analytics, name, 0)->parameters.at("HasFinished"), "HasFinishedFalse") << name;
    const auto& filled = Nth(*world->analytics, "Tutorial Dunking", 0)->parameters;
    EXPECT_GE(std::stoi(filled.at("ShotsTaken")), 1) << "the shots that filled the dunk bar";
    EXPECT_GE(std::stoi(Nth(*world->analytics, "Tutorial Dunking", 1)->parameters.at("ShotsTaken")), 1)
        << "the scored dunk counts";
    // Parameters are recorded as strings, so the times are parsed before they are compared.
    EXPECT_GT(std::stof(Nth(*world->analytics, "Finish Tutorial", 0)->parameters.at("GameTime")),
              std::stof(filled.at("GameTime")));

    EXPECT_EQ(world->In([] { return CloudPrefs::GetInt("FinishedTutorial", 0); }), 1);
    // The script quits the game to the title scene, whose tutorial knows it was finished.
    EXPECT_TRUE(world->RunUntil([&] { return world->In([] { return FindObjectOfType<TitleManager>() != nullptr; }); }, 3.0f));
    EXPECT_TRUE(manager()->FinishedTutorial());
    EXPECT_FALSE(manager()->IsActive());
}

TEST_F(TutorialGame, ARunAfterTheFirstShowsThePauseButtonAndEndsAfterTheDunkWithoutTheReward) {
    Open(true);
    ASSERT_TRUE(RunUntilSent("Start Tutorial", 1, 10.0f));
    world->Run(0.1f);
    EXPECT_TRUE(world->In([] { return PauseButton::i()->Visible(); }));
    ASSERT_TRUE(RunUntilSent("Finish Tutorial", 1, 150.0f));
    // Index 1 is the event for the dunk itself; index 0 belongs to the filled bar.
    const auto& dunked = Nth(*world->analytics, "Tutorial Dunking", 1)->parameters;
    const auto& finished = Nth(*world->analytics, "Finish Tutorial", 0)->parameters;
    // With the dunk at 60.0 s the end has to come between 64.9 and 65.1 s. A first run has its
    // closing tips and the reward to show before it finishes.
    EXPECT_NEAR(std::stof(finished.at("GameTime")) - std::stof(dunked.at("GameTime")), 5.0f, 0.1f)
        << "no tips after the dunk's 5 s";
    EXPECT_EQ(finished.at("HasFinished"), "HasFinishedTrue");
    EXPECT_EQ(dunked.at("HasFinished"), "HasFinishedTrue");
}

TEST_F(TutorialGame, TheStickComesFirstAndTheShootButtonOnlyWithTheRack) {
    Open(false);
    ASSERT_TRUE(RunUntilSection("Basic Movement", 10.0f));
    world->Run(0.1f);
    EXPECT_TRUE(tip()->Visible());
    EXPECT_EQ(TipOf(tip()->bodyText), "Use the analog stick to move your character around the gym.");
    // Dunking stays locked while the stick is being taught.
    EXPECT_FALSE(manager()->CanDunk());
    // Polls the dialog's text, since the test needs the moment this tip appears.
    ASSERT_TRUE(world->RunUntil([&] { return TipOf(tip()->bodyText) == "Grab a basketball from that ball rack."; }, 15.0f));
    EXPECT_GE(world->gm()->GameTime(), 10.0f) << "the stick alone for 10 s after its tip";
}

// Four misses in a row bring the shooting tip back; a basket in between starts the count again.
TEST_F(TutorialGame, FourMissesInARowRepeatTheShootingTip) {
    // A repeat needs four misses without a basket. In "mmmsmmm" the basket splits six misses into
    // three and three, so none comes; eight misses give two, because the count starts again after
    // each repeat.
    struct Case {
        const char* shots;  // m miss, s score
        int repeats;
    } cases[] = {{"mmmm", 1}, {"mmmsmmm", 0}, {"mmmmmmmm", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shots);
        Open(false);
        ASSERT_TRUE(RunUntilSection("Shooting", 40.0f));
        // The finger's own shots would add to the miss count, so it stops before the scripted ones
        // begin.
        world->playing = false;
        world->Run(1.0f);  // the finger lets go and dismisses nothing more
        TutorialManager* counts = manager();
        for (const char* s = c.shots; *s; ++s) {
            // The shots are reported straight to the manager's events, without a ball in flight,
            // so the result depends on the sequence alone.
            world->In([&] {
                if (*s == 'm')
                    counts->missEvent(main(), nullptr, 2, ShotType::Jump);
                else
                    counts->scoreEvent(main(), nullptr, 2, ShotType::Jump);
            });
            world->Step();  // the script tests the count once a frame
        }
        // Leaves the script time to send a repeat caused by the last shot before the events are
        // counted.
        world->Step(2);
        int repeats = 0;
        for (const std::string& e : TutorialEvents(*world->analytics)) repeats += e.ends_with("Shooting Repeat");
        EXPECT_EQ(repeats, c.repeats);
        // The count must be back below the threshold, or the next frame could bring another
        // repeat.
        EXPECT_LT(manager()->straightMisses, 4);
    }
}

TEST_F(TutorialGame, AMissedDunkRefillsTheBarAfterItsWaitAndAsksAgain) {
    Open(false);
    ASSERT_TRUE(RunUntilSection("Start Dunk", 90.0f));
    // The finger has to start the dunk itself; it is switched off only once the player is in the
    // air.
    ASSERT_TRUE(world->RunUntil([&] { return main()->IsDunking(); }, 30.0f));
    world->playing = false;  // nobody stops the dunk bar: the dunk misses
    ASSERT_TRUE(world->RunUntil([&] { return !main()->IsDunking(); }, 10.0f));
    // The dunk has used up the bar even though it missed.
    EXPECT_LT(main()->DunkPower(), 1.0f);
    world->Run(3.0f);
    EXPECT_LT(main()->DunkPower(), 1.0f) << "the bar waits 3.2 s";
    // Together 3.4 s have now passed since the dunk ended, which is just beyond the 3.2 s wait; at
    // 3.0 s the bar was still not full.
    world->Run(0.4f);
    EXPECT_GE(main()->DunkPower(), 1.0f);
    // The retry section has to follow the refill at once, hence the short limit.
    EXPECT_TRUE(RunUntilSection("Retry Dunk", 0.1f));
    EXPECT_EQ(TipOf(tip()->bodyText), "Try again. Stop the dunk bar in the middle by tapping.");
    EXPECT_FALSE(manager()->hasDunked);
    // The finger takes over again, so the second attempt can score and the script can finish.
    world->playing = true;
    ASSERT_TRUE(RunUntilSent("Finish Tutorial", 1, 120.0f));
    // One missed dunk and one scored dunk make at least 2.
    EXPECT_GE(std::stoi(Nth(*world->analytics, "Tutorial Dunking", 1)->parameters.at("ShotsTaken")), 2)
        << "the missed dunk counts among the shots the dunk took";
}

TEST_F(TutorialGame, StartingTheTutorialAgainStopsTheRunningScriptFirst) {
    // Restarted at "Basic Movement", the first script has sent neither event, so the totals are
    // those of one run: 1 and 2. Restarted at "Start Dunk", it has already sent one shooting
    // section and the event for the filled bar, which makes 1 + 1 and 1 + 2.
    struct Case {
        const char* restartAt;  // the section after which the script is started again
        int shootingSections, dunkingEvents;
    } cases[] = {{"Basic Movement", 1, 2}, {"Start Dunk", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restartAt);
        Open(false);
        ASSERT_TRUE(RunUntilSection(c.restartAt, 90.0f));
        world->In([&] { manager()->RunTutorial(); });
        ASSERT_TRUE(RunUntilSent("Finish Tutorial", 1, 150.0f));
        // Gives a leftover wait of the first script time to show itself as an extra event before
        // the counts are taken.
        world->Run(2.0f);
        const std::vector<std::string> events = TutorialEvents(*world->analytics);
        EXPECT_EQ(Sent("Finish Tutorial"), 1) << ::testing::PrintToString(events);
        // Compares the whole string, so "Shooting Repeat" is not counted as a shooting section.
        EXPECT_EQ(std::count(events.begin(), events.end(), "Tutorial Section: Shooting"), c.shootingSections);
        EXPECT_EQ(Sent("Tutorial Dunking"), c.dunkingEvents) << "no wait of the first script goes on";
    }
}

TEST_F(TutorialGame, LaunchingTheTitleEndsTheScriptWhereItStandsAndSavesNothing) {
    Open(false);
    ASSERT_TRUE(RunUntilSection("Shooting", 40.0f));
    world->In([] { TitleManager::titleLaunchedEvent.Raise(); });
    EXPECT_FALSE(manager()->IsActive());
    // Counted after the launch, so what is compared is purely what a script still running would
    // add in the next 60 s, with the finger still playing.
    const size_t sent = TutorialEvents(*world->analytics).size();
    world->Run(60.0f);
    EXPECT_EQ(TutorialEvents(*world->analytics).size(), sent);
    EXPECT_EQ(world->In([] { return CloudPrefs::GetInt("FinishedTutorial", 0); }), 0);
}

TEST(TutorialTitle, AFreshTitleOpensTheTutorialWithItsFirstTip) {
    // Declared before the world so that it is destroyed after it. With no finished flag saved, the
    // title opens the tutorial.
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    ASSERT_TRUE(world.Load("Start"));
    world.Step();
    ASSERT_TRUE(world.Load("Hangar"));
    world.StepSeconds(5.0f);
    EXPECT_EQ(world.In([] { return GameState::i()->GameType; }), GameType::Tutorial);
    EXPECT_TRUE(world.In([] { return TutorialManager::i()->IsActive(); }));
    Tutorial* tip = world.In([] { return Tutorial::i(); });
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->WaitingOnAction());
}

// The first run as a player meets it: the title scene starts the tutorial, and its end draws the
// shoe reward and goes back to the title.
TEST(TutorialTitle, AFirstRunInTheTitleSceneDrawsTheRewardBetweenItsLastTipsAndReturnsToTheTitle) {
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    // The recorder is installed before any scene loads, so the script's first event is caught.
    // Services takes ownership; the raw pointer is kept for reading the calls.
    RecordingAnalytics* analytics = world.In([] {
        auto recorder = std::make_unique<RecordingAnalytics>();
        RecordingAnalytics* kept = recorder.get();
        Services::Get().SetAnalytics(std::move(recorder));
        return kept;
    });
    ASSERT_TRUE(world.Load("Start"));
    world.Step();
    ASSERT_TRUE(world.Load("Hangar"));
    int titleLaunches = 0;
    // Subscribed once the scene is loaded, so launches during the loading do not count. The
    // handler holds a reference to the counter, which is why the counter is declared first.
    Subscription launched(TitleManager::titleLaunchedEvent, [&] { ++titleLaunches; });
    RobotFinger finger;
    std::vector<std::string> tips;
    bool rewardShown = false;
    // At 60 frames a second this allows 150 s, or 9000 frames, and stops early when the finish
    // event arrives.
    for (int frame = 0; frame < 150 * 60 && !analytics->Count(RecordingAnalytics::Kind::Event, "Finish Tutorial"); ++frame) {
        world.In([&] {
            finger.Step();
            // Exists() is asked first because i() logs an error line when there is no dialog.
            Tutorial* tip = Tutorial::Exists() ? Tutorial::i() : nullptr;
            // A tip stays open for many frames, so it is noted only when it differs from the last
            // one noted; a tip that returns after another is listed again.
            if (tip && tip->WaitingOnAction() && (tips.empty() || tips.back() != TipOf(tip->bodyText)))
                tips.push_back(TipOf(tip->bodyText));
            RewardScreen* reward = RewardScreen::Exists() ? RewardScreen::i() : nullptr;
            // Once seen, the reward stays noted, since the screen may be closed again by the time
            // the loop ends.
            rewardShown = rewardShown || (reward && reward->Visible());
        });
        world.Step();
    }
    ASSERT_EQ(analytics->Count(RecordingAnalytics::Kind::Event, "Finish Tutorial"), 1) << ::testing::PrintToString(tips);
    EXPECT_TRUE(rewardShown);
    EXPECT_TRUE(world.In([] {
        CharacterManager* items = CharacterManager::i();
        return items->ShoesUnlocked(2000) || items->ShoesUnlocked(2001) || items->ShoesUnlocked(2002);
    })) << "the reward is one of the tutorial's shoes";
    // Stops here with fewer than two tips, because the unsigned index size() - 2 below would wrap
    // round.
    ASSERT_GE(tips.size(), 2u);
    EXPECT_EQ(tips[tips.size() - 2], "Incredible! You just might have what it takes.");
    EXPECT_EQ(tips.back(), "Nice shoes! You can wear them to improve your skills.");
    world.StepSeconds(3.0f);
    EXPECT_GE(titleLaunches, 1) << "the quit relaunches the title in this scene";
    EXPECT_FALSE(world.In([] { return TutorialManager::i()->IsActive(); }));
}

// The tip dialog on its own, in the game's court scene.
class TipDialog : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        world.Step();
        tip = world.In([] { return Tutorial::i(); });
        ASSERT_NE(tip, nullptr);
    }
    // Presses and releases at the same screen point, found once through the button's own camera.
    // The frames in between let the input layer see the press and the release as separate steps.
    void ClickContinue() {
        UIButton* button = tip->gameObject()->GetComponentInChildren<UIButton>();
        const Vector2 at = world.In([&] { return Pointer::On(button->RaycastCamera(), button->gameObject()); });
        world.In([&] { Pointer::Press(at); });
        world.Step(2);
        world.In([&] { Pointer::Release(at); });
        world.Step(2);
    }

    // A practice game has the same dialog but no tutorial script that would change its text or
    // close it.
    GameWorld world{GameType::Practice};
    Tutorial* tip = nullptr;
};

TEST_F(TipDialog, ShowsItsTextPopsInAndTheContinueButtonEndsTheWait) {
    // The click ends the wait in both cases; autoHide decides whether the dialog also disappears.
    struct Case {
        bool autoHide;
        bool visibleAfter;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoHide);
        world.In([&] {
            tip->SetText("Tip text");
            tip->ShowWithAutoHide(c.autoHide);
        });
        EXPECT_TRUE(tip->Visible());
        EXPECT_TRUE(tip->WaitingOnAction());
        EXPECT_EQ(tip->bodyText->text(), "Tip text");
        world.Step();
        // One frame after it is shown the panel is still near its starting size; half a second
        // later it has reached 1.
        EXPECT_GT(tip->dialogTransform->localScale().x, 1.15f) << "the panel settles from 1.25 times";
        world.StepSeconds(0.5f);
        EXPECT_NEAR(tip->dialogTransform->localScale().x, 1.0f, 1e-3f);
        ClickContinue();
        EXPECT_FALSE(tip->WaitingOnAction());
        EXPECT_EQ(tip->Visible(), c.visibleAfter);
        // Closes the dialog that the case without autoHide leaves open.
        world.In([&] { tip->Hide(); });
    }
}

TEST_F(TipDialog, IsRegisteredWhileEnabledAndMissingLogsItsErrorLine) {
    EXPECT_TRUE(world.In([] { return Tutorial::Exists(); }));
    // Deactivating is enough to take the dialog off the register, although the object still
    // exists.
    world.In([&] { tip->gameObject()->SetActive(false); });
    EXPECT_FALSE(world.In([] { return Tutorial::Exists(); }));
    world.In([&] { Destroy(tip->gameObject()); });
    world.Step();
    EXPECT_EQ(world.In([] { return Tutorial::i(); }), nullptr);
    // Exactly one line: the failed lookup through i() logs it, while the Exists() calls above log
    // nothing.
    EXPECT_EQ(world.log().Count("Error: There needs to be exactly one Tutorial in the scene."), 1);
}

}  // namespace
}  // namespace cs::test
