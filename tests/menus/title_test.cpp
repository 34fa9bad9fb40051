/*
 * Drives the title's menu controller with handler messages, the back key and pointer taps, then
 * reads back its menu state, the visible screens, the view the camera follows and the saved
 * preferences. The base fixture loads the scene and gets past the opening pan, so its tests begin
 * on the main menu; the settings fixture goes one step further and opens the settings screen.
 * State tends to change at once while screens and camera follow over time, so the tests step the
 * world between an action and its checks. Tests share the controller and camera pointers taken at
 * set-up, which hold only while that scene is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "LaunchProbe.h"
#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/RewardScreen.h"
#include "online/AdManager.h"
#include "online/PushRewardManager.h"
#include "platform/services/ScriptedNotifications.h"
#include "menus/TitleManager.h"
#include "platform/services/ScriptedAdverts.h"
#include "platform/services/Services.h"
#include "simulation/Court.h"
#include "platform/core/Screen.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "presentation/GameCamera.h"
#include "presentation/MusicManager.h"
#include "menus/SettingsScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "support/Pointer.h"
#include "ui/FlyingTextManager.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "ui/UIScreen.h"

namespace cs::test {
namespace {

// The fixture title scene: every menu screen at its path, a court with the camera views, the
// inactive game-manager object (a probe counts its launches) and the title controller.
class Title : public ::testing::Test {
public:
    // The pan has to be over before a test starts, because a launch completes only after it. The
    // quit flag is cleared last, so nothing from start-up counts as a quit.
    void SetUp() override {
        ASSERT_TRUE(world.Load("MenusTitle"));
        title = world.Find("Title")->GetComponent<TitleManager>();
        rig = world.Find("Game Camera")->GetComponent<GameCamera>();
        LaunchPastTitlePan(world);
        AppEvents::quitRequested = false;
    }
    // The flag is static and outlives the world, so a test that ends by quitting must not leave it
    // set for the next one.
    void TearDown() override { AppEvents::quitRequested = false; }

    bool Shown(const std::string& path) { return world.Find(path)->GetComponent<UIScreen>()->Visible(); }
    // Gives an empty string when the camera follows nothing, so a comparison with a view's name
    // fails cleanly instead of dereferencing null.
    std::string Following() {
        Transform* t = rig->FollowTransform.get();
        return t ? t->gameObject()->name() : "";
    }
    // Calls the handler by name on the title object, bypassing the button and its hit test, so a
    // pass here says nothing about the button's wiring.
    void Press(const char* handler) {
        ::cs::SendMessage(title->gameObject(), handler, {}, SendMessageOptions::RequireReceiver);
        // Long enough for the new screen and camera view to be in place when the caller checks
        // them.
        world.StepSeconds(1.1f);
    }
    // Down and up each get their own frame, so a second call is a new key press and not one long
    // hold. Callers still step further before they check screens.
    void BackKey() {
        world.Key(KeyCode::Escape, true);
        world.Step();
        world.Key(KeyCode::Escape, false);
        world.Step();
    }
    /// Exactly this one of the switched menu screens is shown.
    void ExpectOnly(const std::string& path) {
        // The store and the statistics are not in this list, so tests check those with Shown. An
        // empty path matches no entry and therefore expects every listed screen to be hidden.
        for (const char* p : {"3D Menus/Main", "Menus/Arcade", "Menus/Multiplayer", "Menus/Hotspots", "Menus/Settings",
                              "Menus/More Games"})
            EXPECT_EQ(Shown(p), path == p) << p;
    }

    // Members are built in this order and destroyed in reverse, so the sandbox is there before the
    // world and outlasts it.
    PrefsSandbox sandbox;
    TestWorld world;
    // Borrowed from the scene, not owned. After a test loads another scene, as the team match
    // does, neither may be used.
    TitleManager* title = nullptr;
    GameCamera* rig = nullptr;
};

TEST_F(Title, TheTitleOpensOnTheMainMenu) {
    EXPECT_EQ(title->state, MenuState::Main);
    ExpectOnly("3D Menus/Main");
    EXPECT_EQ(Following(), "Title View");
    EXPECT_FALSE(title->ShouldShowBackButton());
    EXPECT_TRUE(title->backButton->activeSelf());
}

TEST_F(Title, EachMenuStateShowsItsScreenAndViewAndTheBackKeyReturnsToMain) {
    struct Case {
        const char* handler;
        MenuState state;
        const char* screen;
        const char* view;  ///< the view the camera follows, "" when the state leaves it
        bool backButton;
    };
    // Scores and Settings show no back button, yet the back key must still lead from them to the
    // main menu like the others.
    const Case cases[] = {
        {"SingleplayerPressed", MenuState::Arcade, "Menus/Arcade", "Missions View", true},
        {"MultiplayerPressed", MenuState::Multiplayer, "Menus/Multiplayer", "Arcade View", true},
        {"HotspotsPressed", MenuState::Hotspots, "Menus/Hotspots", "Title View", true},
        {"RosterPressed", MenuState::Store, "Menus/Store", "Customize View", true},
        {"ScoresPressed", MenuState::Scores, "Menus/Stats", "Title View", false},
        {"SettingsPressed", MenuState::Settings, "Menus/Settings", "Title View", false},
        {"MoreInfoPressed", MenuState::MoreGames, "Menus/More Games", "Title View", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        Press(c.handler);
        EXPECT_EQ(title->state, c.state);
        EXPECT_TRUE(Shown(c.screen));
        EXPECT_FALSE(Shown("3D Menus/Main"));
        EXPECT_EQ(Following(), c.view);
        EXPECT_EQ(title->ShouldShowBackButton(), c.backButton);
        BackKey();
        EXPECT_EQ(title->state, MenuState::Main);
        EXPECT_FALSE(title->ShouldShowBackButton());  // while the main menu waits to show
        // The state is already Main at this point; the wait is for the screen and the camera to
        // catch up.
        world.StepSeconds(0.3f);
        ExpectOnly("3D Menus/Main");
        EXPECT_EQ(Following(), "Title View");
        EXPECT_FALSE(AppEvents::quitRequested);
    }
}

TEST_F(Title, BackFromTheScoresHidesTheStatisticsAndBackFromTheTeamMatchShowsTheMainMenu) {
    Press("ScoresPressed");
    ASSERT_TRUE(Shown("Menus/Stats"));
    BackKey();
    world.StepSeconds(0.3f);
    EXPECT_FALSE(Shown("Menus/Stats"));
    ExpectOnly("3D Menus/Main");

    Press("TeamMatchPressed");
    EXPECT_EQ(title->state, MenuState::TeamMatch);
    // The team match state shows none of the switched screens, not even the main menu.
    ExpectOnly("");
    BackKey();
    world.StepSeconds(0.3f);
    ExpectOnly("3D Menus/Main");
}

TEST_F(Title, TheBackKeyOnTheSettingsIsUsedThereAndQuitsOnlyFromTheMainMenu) {
    Press("SettingsPressed");
    BackKey();
    EXPECT_EQ(title->state, MenuState::Main);
    EXPECT_FALSE(AppEvents::quitRequested);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(Shown("Menus/Settings"));
    // The same key again, now on the main menu: the first press was used up by the settings, this
    // one asks to quit.
    BackKey();
    EXPECT_TRUE(AppEvents::quitRequested);
}

TEST_F(Title, HotspotsAndPracticeStartInPlace) {
    struct Case {
        const char* handler;
        GameType type;
    };
    // Both cases run in one world, so each must put the title back before the next begins. The
    // manager starts inactive and the game is started by activating it.
    for (const Case c : {Case{"PlayHotspotsPressed", GameType::Hotspots}, Case{"PracticePressed", GameType::Practice}}) {
        SCOPED_TRACE(c.handler);
        GameObject* manager = title->gameManager.get();
        ::cs::SendMessage(title->gameObject(), c.handler, {}, SendMessageOptions::RequireReceiver);
        world.Step();
        EXPECT_EQ(CloudPrefs::GetInt("GameType", -1), static_cast<int>(c.type));
        EXPECT_EQ(CloudPrefs::GetInt("FirstRunOfSession", 0), 1);
        EXPECT_TRUE(manager->activeSelf());
        EXPECT_EQ(manager->GetComponent<LaunchProbe>()->launches, 1);
        EXPECT_FALSE(title->gameObject()->activeSelf());
        EXPECT_FALSE(title->backButton->activeSelf());
        EXPECT_FALSE(title->boombox->activeSelf());

        // Quitting the game brings the title back the way the game manager does it.
        manager->SetActive(false);
        // Without this reset the second case would count on from the first and miss its expected
        // single launch.
        manager->GetComponent<LaunchProbe>()->launches = 0;
        // Starting a game switched the title object off, so it is made active again before it is
        // asked to launch.
        title->gameObject()->SetActive(true);
        title->Launch(false);
        world.StepSeconds(2.1f);
        EXPECT_EQ(title->state, MenuState::Main);
        ExpectOnly("3D Menus/Main");
        EXPECT_TRUE(title->backButton->activeSelf());
        EXPECT_TRUE(title->boombox->activeSelf());
    }
}

TEST_F(Title, TheTeamMatchLoadsTheCourtScene) {
    Press("PlayTeamMatchPressed");
    // The match is stored under the Arcade game type. From here on the title scene is gone, so the
    // checks look objects up by name and leave the fixture's pointers alone.
    EXPECT_EQ(CloudPrefs::GetInt("GameType", -1), static_cast<int>(GameType::Arcade));
    EXPECT_NE(world.Find("Court Base Marker"), nullptr);
    EXPECT_EQ(world.Find("Title"), nullptr);
}

TEST_F(Title, ALaunchFlagActsOnceAndTheOnlineOneWins) {
    // With both flags set the multiplayer one decides the state, and both must read 0 afterwards,
    // or the losing flag would act on a later launch.
    CloudPrefs::SetInt("ForceMultiplayer", 1);
    CloudPrefs::SetInt("ForceChallenge", 1);
    title->Launch(false);
    world.StepSeconds(2.1f);
    EXPECT_EQ(title->state, MenuState::Multiplayer);
    EXPECT_EQ(title->currentScreen, "Menus/Multiplayer");
    // The multiplayer screen is recorded as the current one but is not itself visible.
    ExpectOnly("");
    EXPECT_EQ(Following(), "Arcade View");
    EXPECT_EQ(CloudPrefs::GetInt("ForceMultiplayer", -1), 0);
    EXPECT_EQ(CloudPrefs::GetInt("ForceChallenge", -1), 0);
}

TEST_F(Title, TheFirstLaunchOpensOnAStartViewAndCompletesOnlyAfterTheTitlePan) {
    // Start-up has already counted a launch, so the test compares with this value and not with
    // zero.
    const int launches = CloudPrefs::GetInt("AskedForFeedback-Playcount", 0);
    title->Launch(true);
    world.StepSeconds(1.8f);
    EXPECT_EQ(rig->GetState(), GameCamera::State::Action);
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, 50.0f);
    Court* court = Court::current();
    const Vector3 at = rig->transform()->position();
    // The launch may pick any of the three views. The camera has to stand within 0.01 of exactly
    // one, so a total of 0 means it is elsewhere.
    int onStartView = 0;
    for (const char* view : {"Start Title View", "Start Title 2 View", "Start Title 3 View"})
        if (Vector3::Distance(court->CameraView(view)->position(), at) < 0.01f) ++onStartView;
    EXPECT_EQ(onStartView, 1);
    // Time alone must not finish the launch: about 3.8 seconds in, the play count is still
    // unchanged. Only the tap that follows ends the pan and lets the count rise by one.
    world.StepSeconds(2.0f);
    EXPECT_EQ(CloudPrefs::GetInt("AskedForFeedback-Playcount", 0), launches) << "the launch waits for the pan";
    world.In([] { Pointer::Press({2.0f, 2.0f}); });
    world.Step();
    world.In([] { Pointer::Release({2.0f, 2.0f}); });
    world.StepSeconds(0.5f);
    EXPECT_EQ(rig->GetState(), GameCamera::State::Idle);
    EXPECT_EQ(CloudPrefs::GetInt("AskedForFeedback-Playcount", 0), launches + 1);
    ExpectOnly("3D Menus/Main");
}

TEST_F(Title, ALaunchWaitsWhileAnAdvertShowsAndThenWhileTheRewardWindowIsOpen) {
    auto fake = std::make_unique<ScriptedAdverts>();
    // The advert stays up until the test closes it, which gives the launch something to wait for.
    // The raw pointer is taken before ownership moves to the services.
    fake->autoClose = false;
    ScriptedAdverts* ads = fake.get();
    Services::Get().SetAdverts(std::move(fake));
    RewardScreen* reward = GameObject::Create("Rewards")->AddComponent<RewardScreen>();
    GameObject::Create("Push Rewards")->AddComponent<PushRewardManager>();
    GameObject::Create("Adverts")->AddComponent<AdManager>();
    auto notifications = std::make_unique<ScriptedNotifications>();
    ScriptedNotifications* asked = notifications.get();
    Services::Get().SetNotifications(std::move(notifications));
    int launched = 0;
    Subscription count(TitleManager::titleLaunchedEvent, [&] { ++launched; });
    // Leaves the main menu first, since a launch held back could not be told from a finished one
    // if the state were Main already.
    Press("SingleplayerPressed");
    ads->ShowInterstitial();
    title->Launch(false);
    world.StepSeconds(3.0f);
    EXPECT_EQ(launched, 0) << "held while the advert shows";
    ads->Close();
    world.StepSeconds(0.1f);
    EXPECT_EQ(launched, 1);
    // Opened after the launched event but before the menu returns, so the event count is already 1
    // while the state still reads Arcade.
    reward->Show();
    world.StepSeconds(3.0f);
    EXPECT_EQ(asked->checks, 1) << "the launch asks whether a notification opened the game";
    EXPECT_EQ(title->state, MenuState::Arcade) << "held while the reward window is open";
    reward->Hide();
    world.StepSeconds(0.5f);
    EXPECT_EQ(title->state, MenuState::Main);
    ExpectOnly("3D Menus/Main");
}

TEST_F(Title, TheTenthLaunchAsksForFeedbackOnceAndTheCountGoesOnAfterwards) {
    EXPECT_EQ(CloudPrefs::GetInt("AskedForFeedback-Playcount", 0), 1);  // the start-up launch
    // Ten launches on top of the one at start-up make eleven, yet the count ends at 10, so one of
    // them does not add to it.
    for (int n = 2; n <= 11; ++n) {
        title->Launch(false);
        world.StepSeconds(1.8f);
    }
    EXPECT_EQ(CloudPrefs::GetInt("AskedForFeedback", 0), 1);
    EXPECT_EQ(CloudPrefs::GetInt("AskedForFeedback-Playcount", 0), 10);
}

// Opens the settings with a controller and a linked joystick already in the scene, and works the
// switches with real pointer taps instead of handler messages.
class Settings : public Title {
public:
    void SetUp() override {
        Title::SetUp();
        GameObject* pad = GameObject::Create("Controls");
        controller = pad->AddComponent<Controller>();
        controller->joystick = pad->AddComponent<Joystick>();
        Press("SettingsPressed");
        world.StepSeconds(0.25f);  // the switches listen after 0.2 s
    }
    // Finds the control's place on screen through the UI camera, then holds and releases there
    // with two frames after each, so the press and the release are both seen.
    void Click(const char* name) {
        Camera* camera = world.Find("UI Camera")->GetComponent<Camera>();
        const Vector2 at = Pointer::On(camera, world.Find(std::string("Menus/Settings/") + name));
        Pointer::Press(at);
        world.Step(2);
        Pointer::Release(at);
        world.Step(2);
    }
    // Reads the switch from what the player sees: the first toggle texture is the picture for on.
    bool ToggleShowsOn(const char* name) {
        Material* m = world.Find(std::string("Menus/Settings/") + name)->GetComponent<Renderer>()->material();
        SettingsScreen* screen = world.Find("Menus/Settings")->GetComponent<SettingsScreen>();
        return m->mainTexture() == screen->toggleTex[0];
    }

    Controller* controller = nullptr;
};

TEST_F(Settings, TheSwitchesShowTheirStateAndPersistAcrossARestart) {
    MusicManager* music = MusicManager::i();
    AudioSource* source = world.Find("Audio/Music")->GetComponent<AudioSource>();
    EXPECT_TRUE(ToggleShowsOn("Music"));  // a first run has music on, the other two off
    EXPECT_FALSE(ToggleShowsOn("Miss Hints"));
    EXPECT_FALSE(ToggleShowsOn("Float Joystick"));

    Click("Music");
    Click("Miss Hints");
    Click("Float Joystick");
    EXPECT_FALSE(music->MusicOn());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(ToggleShowsOn("Music"));
    EXPECT_TRUE(ToggleShowsOn("Miss Hints"));
    EXPECT_TRUE(ToggleShowsOn("Float Joystick"));

    Click("Music");  // back on: the source plays at its title volume
    world.Step();
    EXPECT_TRUE(music->MusicOn());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    // Off again, so that all three settings end opposite to their first-run values. Had music
    // stayed on, a lost preference would look the same as a saved one.
    Click("Music");

    sandbox.Restart();
    // Fresh components made after the restart can know the choices only from the saved
    // preferences, not from the objects that were switched.
    GameObject* again = GameObject::Create("Again");
    EXPECT_FALSE(again->AddComponent<MusicManager>()->MusicOn());
    EXPECT_TRUE(again->AddComponent<FlyingTextManager>()->ShowMissHints());
    EXPECT_TRUE(again->AddComponent<Joystick>()->floatJoystick);
}

TEST_F(Settings, DoneReturnsToTheMainMenu) {
    Click("Done");
    // The state changes within the few frames of the tap; the main menu needs the further wait
    // below.
    EXPECT_EQ(title->state, MenuState::Main);
    world.StepSeconds(0.3f);
    ExpectOnly("3D Menus/Main");
}

}  // namespace
}  // namespace cs::test
