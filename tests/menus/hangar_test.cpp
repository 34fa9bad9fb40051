/*
 * Opens the title scene and drives it as a player would, by pointer and keys, to check its menus,
 * store, settings, scores, music and the props around the title figure. A click is aimed through
 * the interface camera at an object's place on the screen, then pressed and released over several
 * steps. Menus move and change over time, so the tests step the world between an action and its
 * check, and a click needs its button to be listening already. Where clicks would add nothing,
 * tests call a screen directly or build the object they need by hand. Saved preferences live in a
 * sandbox beside the world, which also lets a restart be played through.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "foundation/CloudPrefs.h"
#include "foundation/LocalHighScoreManager.h"
#include "menus/Boombox.h"
#include "menus/EndGameScreen.h"
#include "presentation/MusicManager.h"
#include "platform/audio/AudioSource.h"
#include "menus/HighScoresScreen.h"
#include "menus/MissionsScreen.h"
#include "menus/Playerboard.h"
#include "menus/StatsScreen.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/Controller.h"
#include "players/Joystick.h"
#include "foundation/Utilityx.h"
#include "platform/content/Assets.h"
#include "platform/render/Texture.h"
#include "modes/Tutorial.h"
#include "players/Player.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "players/PlayerManager.h"
#include "platform/core/Screen.h"
#include "ui/DialogManager.h"
#include "ui/Header.h"
#include "ui/UIButton.h"
#include "menus/TitleManager.h"
#include "platform/render/Camera.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "ui/UIScreen.h"

namespace cs::test {
namespace {

// The game's own start scene and title scene, driven by clicks through the interface camera.
class Hangar : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(OpenTitleScene(world));  // past the first run's tutorial
        title = TitleManager::i();
        ASSERT_NE(title, nullptr);
        // Click projects its targets through this camera, for the 3D menus and the flat ones
        // alike.
        camera = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    }
    // Press and release each get their own steps, so the interface sees them as separate events.
    // The point is worked out once, before the press, so the target should not be moving. A
    // missing path ends only this helper, not the calling test.
    void Click(const std::string& path) {
        GameObject* go = world.Find(path);
        ASSERT_NE(go, nullptr) << path;
        const Vector2 at = Pointer::On(camera, go);
        Pointer::Press(at);
        world.Step(2);
        Pointer::Release(at);
        world.Step(2);
    }
    bool Shown(const std::string& path) { return world.Find(path)->GetComponent<UIScreen>()->Visible(); }
    // Down and up fall in different steps, so a second call counts as a new press and not as a key
    // still held.
    void BackKey() {
        world.Key(KeyCode::Escape, true);
        world.Step();
        world.Key(KeyCode::Escape, false);
        world.Step();
    }
    // Paths here and in Button are relative to "Menus/Stats/" and must exist, as the lookups are
    // not checked.
    std::string Text(const std::string& statsPath) {
        return world.Find("Menus/Stats/" + statsPath)->GetComponent<TextMesh>()->text();
    }
    UIButton* Button(const std::string& statsPath) {
        return world.Find("Menus/Stats/" + statsPath)->GetComponent<UIButton>();
    }

    // Declared before the world, so it is in place while the world is built and is taken down
    // after it.
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    TitleManager* title = nullptr;
    Camera* camera = nullptr;
};

TEST_F(Hangar, TheTitleOpensOnTheMainMenuAndItsButtonsLeadToTheStoreAndBack) {
    EXPECT_TRUE(Shown("3D Menus/Main"));
    // The scene must have opened without a single logged error; the offending text is printed if
    // there is one.
    for (const auto& line : world.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    Click("3D Menus/Main/Store");
    // The back key does not leave the store before it has shown, so this wait has to come before
    // Escape.
    world.StepSeconds(1.2f);
    EXPECT_EQ(title->state, MenuState::Store);
    EXPECT_TRUE(Playerboard::i()->Visible());
    world.Key(KeyCode::Escape, true);
    world.Step();
    world.Key(KeyCode::Escape, false);
    world.StepSeconds(0.4f);
    EXPECT_EQ(title->state, MenuState::Main);
    EXPECT_FALSE(Playerboard::i()->Visible());
    EXPECT_TRUE(Shown("3D Menus/Main"));

    world.StepSeconds(0.3f);  // the buttons listen 0.2 s after they show
    Click("3D Menus/Main/Hotspots");
    world.StepSeconds(0.3f);
    EXPECT_TRUE(Shown("Menus/Hotspots"));
}

TEST_F(Hangar, LeavingTheSettingsKeepsTheControlsForTheNextGameInPlace) {
    Click("3D Menus/Main/Settings");
    world.StepSeconds(0.5f);
    ASSERT_TRUE(Shown("Menus/Settings"));
    Click("Menus/Settings/Done");
    world.StepSeconds(0.5f);
    // Looked up after Done rather than kept from before, so controls that were taken away and made
    // again pass as well.
    GameObject* controls = world.Find("Controller Camera");
    ASSERT_NE(controls, nullptr) << "Done took the controls away and made none";
    EXPECT_NE(controls->GetComponentInChildren<Controller>(), nullptr);
    EXPECT_EQ(title->state, MenuState::Main);
}

// A rack's shadow leaves the rack for the court when the rack wakes: it lies under the rack the first
// time the rack shows, as at every later showing (the title's at the start, practice's at its first game).
TEST_F(Hangar, EachRacksShadowLiesUnderItTheFirstTimeTheRackShows) {
    // Gathers the names of racks whose shadow is missing or not drawn. An empty string means that
    // none is missing, and comparing with "" prints the guilty racks on failure.
    auto shadowsDrawn = [&](const std::vector<BallRack*>& racks) {
        std::string missing;
        for (BallRack* rack : racks) {
            GameObject* shadow = rack->shadowTransform.get();
            Renderer* r = shadow ? shadow->GetComponent<Renderer>() : nullptr;
            if (!r || !r->isActiveAndEnabled()) missing += " " + rack->gameObject()->name();
        }
        return missing;
    };
    // Checked before the first click, since this is about the very first showing of the title's
    // rack.
    EXPECT_EQ(world.In([&] { return shadowsDrawn({BallRacks::i()->titleRack.get()}); }), "") << "at the first start";
    Click("3D Menus/Main/Singleplayer");
    world.StepSeconds(0.5f);
    Click("Menus/Arcade/Practice");
    world.StepSeconds(2.0f);
    world.In([&] {
        std::vector<BallRack*> practice;
        // The list may hold empty or inactive entries; only racks in use in this game are judged.
        for (const Ref<BallRack>& rack : BallRacks::i()->practiceRacks)
            if (rack && rack->gameObject()->activeInHierarchy()) practice.push_back(rack.get());
        // An empty list would give "" as well and pass without having looked at one rack.
        ASSERT_FALSE(practice.empty());
        EXPECT_EQ(shadowsDrawn(practice), "") << "at the first practice game";
    });
}

// One music manager plays the title track at 0.4 beside the court's ambience; the store plays a
// tune of its own, and leaving it brings the title track back at 0.4. The end screen has its own too.
TEST_F(Hangar, TheStorePlaysItsOwnTuneAndLeavingItRevertsToTheTitleTrack) {
    // The checks below speak for the music as a whole only if there is a single manager.
    ASSERT_EQ(FindObjectsOfType<MusicManager>(true).size(), 1u);
    MusicManager* music = MusicManager::i();
    AudioSource* source = music->MusicSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, music->titleTrack);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    GameObject* ambience = world.Find("Audio/Ambience");
    ASSERT_NE(ambience, nullptr) << "the court's ambience";
    EXPECT_TRUE(ambience->GetComponent<AudioSource>()->isPlaying());

    Click("3D Menus/Main/Store");
    world.StepSeconds(1.2f);
    ASSERT_EQ(title->state, MenuState::Store);
    // Stops here if the clip is unset, as the next line reads its name.
    ASSERT_TRUE(source->clip);
    // The store's tune is recognised by "store" in its clip's name, so renaming the clip would
    // fail here.
    EXPECT_NE(source->clip->name().find("store"), std::string::npos) << source->clip->name();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    BackKey();
    world.StepSeconds(0.4f);
    ASSERT_EQ(title->state, MenuState::Main);
    // The pointer taken at the start still serves: the one source has its clip and volume changed,
    // and must return to both title values.
    EXPECT_EQ(source->clip, music->titleTrack);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.4f);

    // The end screen is not opened here. Its clip must be set and differ from both the title track
    // and the store's tune.
    EndGameScreen* end = FindObjectOfType<EndGameScreen>(true);
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->endScreenClip);
    EXPECT_NE(end->endScreenClip, music->titleTrack);
    EXPECT_NE(end->endScreenClip, Playerboard::i()->storeClip);
}

// The title's figure stands in the title pose, and the shoes he wears are drawn on his feet.
TEST_F(Hangar, TheTitleFigureTakesTheTitlePoseInHisWornShoes) {
    Player* figure = title->titlePlayer.get();
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->playerAnimator);
    // 210 is the idle number of the title pose.
    EXPECT_EQ(figure->playerAnimator->Idle(), 210);
    Transform* foot = Utilityx::FindTransform(figure->transform(), "LeftFoot Mesh");
    ASSERT_NE(foot, nullptr);
    const Material* drawn = foot->gameObject()->GetComponent<Renderer>()->sharedMaterial().get();
    // The path is built from the figure's id: an id of 1000 would ask for
    // "textures/Shoes/1000.png". The comparison relies on Assets::Load handing back the texture
    // already in use for that path.
    EXPECT_EQ(drawn->mainTexture(), Assets::Load<Texture2D>("textures/Shoes/" + std::to_string(figure->id) + ".png"));
}

// A high score reported in a game is news until the title launches again.
TEST_F(Hangar, TheTitleLaunchForgetsThatTheLastScoreWasAHighScore) {
    LocalHighScoreManager* scores = LocalHighScoreManager::i();
    ASSERT_NE(scores, nullptr);
    ASSERT_FALSE(scores->leaderboardNames.empty());
    // Reported to a board the title really keeps, with a score large enough to lead it.
    scores->ReportScore("Ann", 999999, "", scores->leaderboardNames.front());
    // Without this the final check could pass on a mark that was never set.
    ASSERT_TRUE(scores->LastScoreWasAHighScore());
    title->Launch(false);
    world.StepSeconds(1.5f);
    EXPECT_FALSE(scores->LastScoreWasAHighScore());
}

// The floating stick switched on and off again on the title (whose controls are lowered): in the
// tutorial started from the same screen a finger resting on the knob steers nowhere.
TEST_F(Hangar, TheFixedStickChosenInTheSettingsIsCentredOnItsKnobInTheTutorial) {
    Click("3D Menus/Main/Settings");
    world.StepSeconds(0.5f);
    ASSERT_TRUE(Shown("Menus/Settings"));
    Click("Menus/Settings/Float Joystick");
    Click("Menus/Settings/Float Joystick");
    // The default of -1 tells a saved 0, switched on and off again, from a choice that was never
    // saved.
    ASSERT_EQ(CloudPrefs::GetInt("FloatJoystick", -1), 0);
    Click("Menus/Settings/Tutorial");
    // Exists is asked first, so the instance is fetched only once there is one; the tutorial may
    // take a while to come up.
    ASSERT_TRUE(world.StepUntil([] { return Tutorial::Exists() && Tutorial::i()->Visible(); }, 20.0f));
    Tutorial::i()->SendMessage("ContinuePressed");
    world.StepSeconds(1.0f);
    Joystick* stick = Joystick::i();
    ASSERT_NE(stick, nullptr);
    ASSERT_TRUE(stick->active);
    // The knob is drawn by the controls' own camera, so its place on the screen comes from that
    // one and not from the interface camera that Click uses.
    const Vector2 knob = Pointer::On(stick->controllerCamera.get(), stick->stick->gameObject());
    world.TouchDown(1, knob);
    world.Step(3);
    const Vector2 resting = stick->GetInput();
    // Not an exact 0: a finger slightly off the centre is allowed, as long as it steers nowhere to
    // speak of.
    EXPECT_LT(resting.magnitude(), 0.2f) << resting.x << ", " << resting.y;
    // Pulls the finger 120 down from the knob, which must give nearly full deflection. Otherwise a
    // dead stick would also pass the resting check above.
    world.TouchMove(1, knob - Vector2{0.0f, 120.0f});
    world.Step(3);
    EXPECT_LT(stick->GetInput().y, -0.9f) << "the stick steers back too";
    world.TouchUp(1, knob - Vector2{0.0f, 120.0f});
    world.Step(2);
}

TEST_F(Hangar, TheBackKeyOnADialogOfTheMainMenuClosesItWithoutQuitting) {
    // The flag is static and outlives a test, so it is cleared before use and again at the end.
    AppEvents::quitRequested = false;
    DialogManager::i()->ShowTwoButtonDialog("Scratch Reward", "Watch a video?", "Watch Video", "No Thanks");
    world.Step(2);
    ASSERT_TRUE(DialogManager::i()->Visible());
    BackKey();
    EXPECT_FALSE(DialogManager::i()->Visible());
    EXPECT_EQ(title->state, MenuState::Main);
    EXPECT_FALSE(AppEvents::quitRequested) << "the key closed the dialog only";
    // With the dialog gone the same key now asks to quit, which shows that the first press was
    // used up by the dialog.
    BackKey();
    EXPECT_TRUE(AppEvents::quitRequested);
    AppEvents::quitRequested = false;
}

TEST_F(Hangar, TheScoresShowTheSavedTotalsResetClearsThemAndDoneReturnsToTheMainMenu) {
    // The numbers give easy shares to check: 7 of 10 is 70%, and 1 of 3 is 33% with the fraction
    // cut off.
    const std::pair<const char*, int> saved[] = {{"2pt Shots Made", 7}, {"2pt Shots Attempted", 10},
                                                 {"3pt Shots Made", 1}, {"3pt Shots Attempted", 3},
                                                 {"Blocks", 4},         {"Steals", 2}};
    // Written before the screen is opened, so that opening it has totals to show.
    for (const auto& [key, value] : saved) CloudPrefs::SetIntX(key, value);
    Click("3D Menus/Main/Scores");
    world.StepSeconds(0.4f);
    ASSERT_EQ(title->state, MenuState::Scores);
    ASSERT_TRUE(Shown("Menus/Stats"));
    const std::pair<const char*, const char*> shown[] = {{"Subheader/Text", "ALL-TIME"},
                                                         {"Shots", "7 / 10 2pt Shots (70%)"},
                                                         {"Shots 2", "1 / 3 3pt Shots (33%)"},
                                                         {"Blocks", "4 Blocks"},
                                                         {"Steals", "2 Steals"}};
    for (const auto& [path, text] : shown) EXPECT_EQ(Text(path), text) << path;
    EXPECT_FALSE(Button("Subheader/Next")->Visible()) << "the title shows only all-time figures";
    ASSERT_TRUE(Button("Reset")->Visible());

    Click("Menus/Stats/Reset");
    EXPECT_EQ(Text("Shots"), "0 / 0 2pt Shots (0%)");
    EXPECT_EQ(Text("Steals"), "0 Steals");
    // Reset must write zeros: a key that had merely been removed would come back as the default,
    // -1.
    for (const auto& [key, value] : saved) EXPECT_EQ(CloudPrefs::GetIntX(key, -1), 0) << key;

    Click("Menus/Stats/Done");
    EXPECT_FALSE(Shown("Menus/Stats"));
    EXPECT_EQ(title->state, MenuState::Main);
    // The statistics close and the state changes at once, but the main menu gets a moment before
    // it is checked.
    world.StepSeconds(0.3f);
    EXPECT_TRUE(Shown("3D Menus/Main"));
}

// The statistics lines keep a clear gap above the reset and done buttons under them.
TEST_F(Hangar, TheScoresLinesStandClearOfTheButtonsUnderThem) {
    Click("3D Menus/Main/Scores");
    world.StepSeconds(0.4f);
    ASSERT_TRUE(Shown("Menus/Stats"));
    // Each of the four lines is measured against both buttons. With a button's top at 1.0, the
    // bottom of a line may lie no lower than 1.25.
    for (const char* button : {"Reset", "Done"}) {
        const Renderer* b = world.Find(std::string("Menus/Stats/") + button)->GetComponent<Renderer>();
        // Bounds are compared only for things that are really drawn; a hidden line or button would
        // prove nothing about the layout.
        ASSERT_TRUE(b->enabled()) << button;
        for (const char* line : {"Shots", "Shots 2", "Blocks", "Steals"}) {
            const Renderer* t = world.Find(std::string("Menus/Stats/") + line)->GetComponent<Renderer>();
            ASSERT_TRUE(t->enabled()) << line;
            EXPECT_GE(t->bounds().min().y - b->bounds().max().y, 0.25f) << line << " over " << button;
        }
    }
}

TEST_F(Hangar, StatisticLinesTruncateTheirPercentages) {
    struct Case {
        int made, attempted;
        const char* line;
    };
    // Rounding would turn 2 of 3 into 67% and 5 of 9 into 56%; truncation gives 66% and 55%. No
    // attempts at all must read 0% rather than divide by zero.
    const Case cases[] = {{0, 0, "0 / 0 3pt Shots (0%)"}, {1, 3, "1 / 3 3pt Shots (33%)"},
                          {2, 3, "2 / 3 3pt Shots (66%)"},  {3, 3, "3 / 3 3pt Shots (100%)"},
                          {5, 9, "5 / 9 3pt Shots (55%)"}};
    StatsScreen* stats = StatsScreen::i();
    for (const Case& c : cases) {
        // The figures go straight in without opening the screen. The third and fourth arguments
        // are the 3pt shots made and attempted, shown on the line "Shots 2".
        stats->UpdateUI(0, 0, c.made, c.attempted, 0, 0);
        EXPECT_EQ(Text("Shots 2"), c.line);
    }
}

TEST_F(Hangar, TheMissionsCardShowsItsAuthoredChallengeWithoutContinueInTheTitle) {
    MissionsScreen* missions = MissionsScreen::i();
    missions->ShowFull();
    world.Step();
    EXPECT_TRUE(missions->Visible());
    // ShowFull finds no mission and stops early, which is why the card keeps the texts authored in
    // the scene.
    EXPECT_TRUE(world.log().Contains("No current mission, bailing"));
    EXPECT_EQ(missions->headerText->text(), "NEXT CHALLENGE");
    EXPECT_EQ(missions->levelText->text(), "LEVEL 1:") << "authored";
    EXPECT_FALSE(missions->continueButton->Visible());
    missions->Hide();
    EXPECT_FALSE(missions->Visible());
}

TEST_F(Hangar, TheHighScoreCardShowsTheBestHotspotsScoreWithSeparators) {
    // Builds a bare card by hand: a child named "Score" with a text mesh, and the card itself as
    // the transform the screen works from.
    GameObject* card = GameObject::Create("High Scores");
    GameObject* score = GameObject::Create("Score");
    score->transform()->SetParent(card->transform());
    score->AddComponent<TextMesh>();
    HighScoresScreen* screen = card->AddComponent<HighScoresScreen>();
    screen->highScoreTransform = card->transform();
    screen->Show();
    EXPECT_EQ(score->GetComponent<TextMesh>()->text(), "0") << "no saved score";
    GameObject* board = GameObject::Create("Local Scores");
    // The board is inactive while the manager is added, so the manager has its board names before
    // it wakes.
    board->SetActive(false);
    LocalHighScoreManager* scores = board->AddComponent<LocalHighScoreManager>();
    scores->leaderboardNames = {"HOTSPOTS_SCORE"};
    board->SetActive(true);
    scores->ReportScore("Ann", 1234, "", "HOTSPOTS_SCORE");
    // The card is shown again because its text was filled in by the earlier Show, before there was
    // a score.
    screen->Show();
    EXPECT_EQ(score->GetComponent<TextMesh>()->text(), "1,234");
}

// Turns the figure to three headings and lets the prop follow for 0.2 s each time. It must stay
// within 0.5 of the hand, so a prop left at a fixed spot in the scene would not do.
TEST_F(Hangar, TheBoomboxStaysInTheTitleCharactersRightHand) {
    Player* character = title->TitlePlayer();
    ASSERT_NE(character, nullptr);
    Transform* box = Boombox::i()->transform();
    for (float turn : {0.0f, 90.0f, 200.0f}) {
        character->transform()->SetRotation(Quaternion::Euler(0.0f, turn, 0.0f));
        world.StepSeconds(0.2f);
        EXPECT_LT(Vector3::Distance(box->position(), character->HandPosition()), 0.5f) << turn;
        EXPECT_GT(box->position().y, 1.0f) << "held up, not on the floor";
    }
}

// The title camera sees the prop as a boombox: its two speakers turned toward the camera through the
// hand's swing, drawn in the prop's own solid colours, not in the orange of the menu buttons.
TEST_F(Hangar, TheTitleCameraSeesTheBoomboxsSpeakersNotAMenuTag) {
    Camera* view = Camera::main();
    ASSERT_NE(view, nullptr);
    Transform* box = Boombox::i()->transform();
    // Kept for comparison: if a part of the prop shared this material, it would look like a menu
    // button.
    const auto buttonLook = world.Find("3D Menus/Main/Store")->GetComponent<Renderer>()->sharedMaterial();
    for (Renderer* part : box->gameObject()->GetComponentsInChildren<Renderer>(false))
        EXPECT_NE(part->sharedMaterial(), buttonLook) << part->gameObject()->name();
    for (int sample = 0; sample < 20; ++sample) {  // two seconds: a whole swing of the arm
        world.StepSeconds(0.1f);
        int facing = 0;
        for (Renderer* part : box->gameObject()->GetComponentsInChildren<Renderer>(false)) {
            if (part->gameObject()->name().find("Speaker") == std::string::npos) continue;
            Transform* speaker = part->transform();  // a cylinder: its cone points along its up
            const Vector3 toCamera = (view->transform()->position() - speaker->position()).normalized();
            const Vector3 onScreen = view->WorldToScreenPoint(speaker->position());
            // A positive z means in front of the camera; without that test a point behind it could
            // still fall within the screen's width and height.
            const bool inView = onScreen.z > 0.0f && onScreen.x > 0.0f && onScreen.x < static_cast<float>(Screen::width) &&
                                onScreen.y > 0.0f && onScreen.y < static_cast<float>(Screen::height);
            // Both vectors have unit length, so the product is the cosine of the angle between
            // them: above 0.2 means that the speaker points less than about 78 degrees away from
            // the camera.
            facing += inView && Vector3::Dot(speaker->up(), toCamera) > 0.2f;  // never edge-on
        }
        // Exactly two in each sample, so a single moment with a speaker turned away or off the
        // screen fails the test.
        EXPECT_EQ(facing, 2) << "at sample " << sample;
    }
}

// The store's header drops in for 1.5 s each time the store shows. The back key no longer leaves the
// store before it has shown, which was the quick way back into it during the drop; a second show
// during the drop, whatever brings it, still lets the header settle on its own place.
TEST_F(Hangar, TheStoreHeaderSettlesOnItsPlaceAfterASecondShowDuringItsDrop) {
    Header* header = world.Find("Menus/Store/Header")->GetComponent<Header>();
    ASSERT_NE(header, nullptr);
    // Taken before the store opens, while the header still stands in its own place; during the
    // drop its position would be wrong for this.
    const Vector3 place = header->transform()->localPosition();
    Click("3D Menus/Main/Store");
    world.StepSeconds(1.4f);
    ASSERT_EQ(title->state, MenuState::Store);
    // If the header had already landed, the second Show would not interrupt anything and the test
    // would miss its case.
    ASSERT_GT(header->transform()->localPosition().y, place.y + 0.01f) << "the drop is under way";
    header->Show();
    // Twice the length of a drop. A second Show that took the header's position in mid-drop for
    // its resting place would leave it too high, and the check on y would catch it.
    world.StepSeconds(3.0f);
    ASSERT_TRUE(Playerboard::i()->Visible());
    EXPECT_NEAR(header->transform()->localPosition().y, place.y, 1e-4f);
    EXPECT_NEAR(header->transform()->localPosition().x, place.x, 1e-4f);
}

TEST_F(Hangar, TheBigHeadsSwitchOfTheStoreLastsAcrossARestart) {
    Click("3D Menus/Main/Store");
    world.StepSeconds(1.5f);
    ASSERT_EQ(title->state, MenuState::Store);
    // The switch must start off, so that the single click below turns it on.
    EXPECT_FALSE(PlayerManager::i()->bigHeads);
    Click("Menus/Store/Header/Big Heads");
    EXPECT_TRUE(PlayerManager::i()->bigHeads);
    sandbox.Restart();
    // A new manager is made after the restart because the old one still holds the value in memory;
    // only a fresh one shows that the choice was saved.
    EXPECT_TRUE(GameObject::Create("Again")->AddComponent<PlayerManager>()->bigHeads);
}

}  // namespace
}  // namespace cs::test
