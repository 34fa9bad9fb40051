// The title scene's buttons and transitions as a player meets them: the store's switch and info
// buttons, the back button, the sign under the right basket, the fades and wipes between scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/CloudPrefs.h"
#include "foundation/LocalHighScoreManager.h"
#include "foundation/PrefsSandbox.h"
#include "menus/AttributeScreen.h"
#include "menus/LevelingScreen.h"
#include "menus/RewardScreen.h"
#include "menus/Score.h"
#include "menus/Scoreboard.h"
#include "menus/ScratchOffItem.h"
#include "menus/StoreManager.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "online/ConnectingUI.h"
#include "online/WaitingForOpponentUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "presentation/AudioCrumb.h"
#include "support/Pointer.h"
#include "support/SideEdges.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "support/UiClick.h"
#include "ui/BackButton.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/Fader.h"
#include "ui/Swiper.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace cs::test {
namespace {

// Members are built in the order they are declared and destroyed in reverse, so the preferences
// sandbox is in place before the world exists and outlasts it. Keep that order: whatever the world
// does with preferences while starting or shutting down then falls inside the sandbox.
class HangarWiring : public ::testing::Test {
public:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so the tests may use
        // the title without checking it again.
        ASSERT_TRUE(OpenTitleScene(world));
        title = TitleManager::i();
        ASSERT_NE(title, nullptr);
    }
    // ASSERT_TRUE leaves just this helper when it fails; the calling test is marked as failed but
    // runs on. The camera tag names the camera the click goes through: the menus take the default,
    // while an object standing in the 3D scene needs "MainCamera".
    void Click(GameObject* go, const char* cameraTag = "UICamera") { ASSERT_TRUE(ClickThrough(world, go, cameraTag)); }
    void Click(const std::string& path, const char* cameraTag = "UICamera") {
        GameObject* go = world.Find(path);
        ASSERT_NE(go, nullptr) << path;
        Click(go, cameraTag);
    }
    void OpenStore() {
        Click("3D Menus/Main/Store");
        // The store shows one second after the click, so this wait ends with it open and half a
        // second to spare. The state is asserted here so that a store that failed to open is
        // reported at its cause.
        world.StepSeconds(1.5f);
        ASSERT_EQ(title->state, MenuState::Store);
    }
    // The path must name an existing object, since the result of the search is used at once.
    UIButton* Button(const std::string& path) { return world.Find(path)->GetComponent<UIButton>(); }

    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    TitleManager* title = nullptr;
};

TEST_F(HangarWiring, TheSwitchButtonPutsTheTeamsOtherCharacterOnTheStandAndInTheGame) {
    CharacterManager* catalogue = CharacterManager::i();
    // The ids are read from the catalogue instead of being written out, so the test holds
    // whichever character is selected at the start. The two must differ, or the checks below would
    // pass without a switch taking place.
    const int first = catalogue->SelectedCharacterID();
    const int second = catalogue->OtherCharForID(first);
    ASSERT_NE(first, second);
    OpenStore();
    ASSERT_TRUE(Button("Menus/Store/Teams/Switch")->Visible());

    Click("Menus/Store/Teams/Switch");
    // The stand and the saved selection are separate things: the first is what the store displays,
    // the second what the game uses. Both have to follow the switch.
    EXPECT_EQ(StoreManager::i()->CustomizePlayer()->id, second);
    EXPECT_EQ(catalogue->SelectedCharacterID(), second) << "the team is owned: its other character is picked";

    Click("Back Button");
    world.StepSeconds(0.5f);
    ASSERT_EQ(title->state, MenuState::Main);
    EXPECT_EQ(title->TitlePlayer()->id, second) << "the title character is the one picked in the store";

    OpenStore();
    // This second visit starts with the other character selected, so the same button has to lead
    // back: first to second on the earlier press, second to first on this one.
    Click("Menus/Store/Teams/Switch");
    EXPECT_EQ(catalogue->SelectedCharacterID(), first) << "a second switch brings the first one back";
}

TEST_F(HangarWiring, TheInfoButtonCollapsesTheAttributeRowsAndTheChoiceIsKept) {
    OpenStore();
    AttributeScreen* panel = AttributeScreen::i();
    ASSERT_TRUE(panel->ShowingAttributes());
    ASSERT_TRUE(Button("Menus/Store/Attributes/Info")->Visible());
    Click("Menus/Store/Attributes/Info");
    EXPECT_FALSE(panel->ShowingAttributes());
    // Collapsing also moves the panel itself, to a local height of 0.1, besides hiding the stars
    // of its rows.
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().y, 0.1f);
    EXPECT_FALSE(world.Find("Menus/Store/Attributes/Row 0/Star 0")->GetComponent<Renderer>()->enabled());
    Click("Back Button");
    world.StepSeconds(0.5f);
    // The fallback of 1 is the opposite of the expected 0, so a choice that was never stored fails
    // here instead of passing by default.
    EXPECT_EQ(CloudPrefs::GetInt("ShowingAttributes", 1), 0);
}

TEST_F(HangarWiring, TheBackButtonShowsInTheSubMenusAndLeadsToTheMainMenu) {
    struct Case {
        const char* button;
        MenuState state;
    };
    // Each round starts and ends in the main menu, so the rows don't depend on their order and a
    // new sub-menu needs just one more row.
    const Case cases[] = {{"Singleplayer", MenuState::Arcade}, {"Multiplayer", MenuState::Multiplayer},
                          {"Hotspots", MenuState::Hotspots},   {"Store", MenuState::Store},
                          {"More Games", MenuState::MoreGames}};
    UIButton* back = Button("Back Button");
    // The lookup asks for the base type UIButton; the cast proves that the object really carries
    // the derived BackButton.
    ASSERT_NE(dynamic_cast<BackButton*>(back), nullptr);
    EXPECT_FALSE(back->Visible()) << "the main menu has no way back";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(std::string("3D Menus/Main/") + c.button);
        world.StepSeconds(1.2f);
        ASSERT_EQ(title->state, c.state);
        ASSERT_TRUE(back->Visible());
        Click("Back Button");
        // Leaving is quicker than entering: half a second is enough to be back in the main menu,
        // against 1.2 s on the way in.
        world.StepSeconds(0.5f);
        EXPECT_EQ(title->state, MenuState::Main);
        EXPECT_FALSE(back->Visible());
    }
}

// The store's camera shows the stand player with its teammate beside it, not in one place, and
// leaves the title's character out of the picture.
TEST_F(HangarWiring, TheStoreShowsTheStandPairSideBySideWithoutTheTitleCharacter) {
    OpenStore();
    world.StepSeconds(3.0f);  // the camera settles on the store's view
    // The assertions inside return from the lambda, not from the test. That suffices here because
    // nothing follows the call.
    world.In([&] {
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        StoreManager* stand = StoreManager::i();
        Player* viewed = stand->CustomizePlayer();
        Player* mate = stand->CustomizePlayerTeammate();
        Player* titleCharacter = title->TitlePlayer();
        ASSERT_TRUE(viewed && mate && titleCharacter);
        const Vector3 up{0.0f, 3.0f, 0.0f};  // chest height
        const Vector3 feet = camera->WorldToScreenPoint(viewed->transform()->position());
        const Vector3 head = camera->WorldToScreenPoint(viewed->transform()->position() + up * 2.0f);
        // The character's height in pixels, from the feet to a point 6 units above them, serves as
        // a yardstick. With a height of 400 pixels, for example, the teammate has to stand more
        // than 120 pixels to the side, and the rule scales with the window and the camera
        // distance.
        const float tall = head.y - feet.y;
        ASSERT_GT(tall, 0.0f);
        const Vector3 a = camera->WorldToScreenPoint(viewed->transform()->position() + up);
        const Vector3 b = camera->WorldToScreenPoint(mate->transform()->position() + up);
        const float w = static_cast<float>(Screen::width);
        // The tolerance is a tenth of the width to either side: on a picture 1280 wide, the
        // character may stand between 512 and 768.
        EXPECT_NEAR(a.x, 0.5f * w, 0.1f * w) << "the viewed character stands in the middle";
        EXPECT_GT(std::fabs(a.x - b.x), 0.3f * tall) << "the teammate stands beside it";
        // Depth has to be checked along with x, because a point behind the camera can still
        // project to an x inside the picture.
        EXPECT_TRUE(b.z > 0.0f && b.x > 0.0f && b.x < w) << "the teammate is in the picture";
        const Vector3 c = camera->WorldToScreenPoint(titleCharacter->transform()->position() + up);
        // The reverse of the teammate's check: being behind the camera, or past the left or the
        // right edge, is each enough to count as out of the picture. Height is not considered.
        EXPECT_TRUE(c.z <= 0.0f || c.x < 0.0f || c.x > w) << "the title's character shows at " << c.x << "," << c.y;
    });
}

TEST_F(HangarWiring, AGameStartPutsAwayTheBackButtonAndTheStand) {
    OpenStore();
    StoreManager* stand = StoreManager::i();
    GameObject* back = world.Find("Back Button");
    ASSERT_TRUE(back->activeSelf()) << "the launch turns it on";
    // These two assertions establish that the button and the stand are on beforehand; without them
    // the checks after the start could pass on objects that were never active.
    ASSERT_TRUE(stand->CustomizePlayer()->gameObject()->activeSelf());
    world.In([&] { title->LoadGameLevel(GameType::Practice); });
    // A single frame is stepped, so the objects must be put away as the start begins and not when
    // the next scene arrives.
    world.Step();
    EXPECT_FALSE(stand->CustomizePlayer()->gameObject()->activeSelf());
    EXPECT_FALSE(stand->CustomizePlayerTeammate()->gameObject()->activeSelf());
    EXPECT_FALSE(back->activeSelf());
}

// The title's menus are laid out on a 16:9 window; on a narrower one they come in from the sides
// instead of being cut off by the edges of the picture.
TEST_F(HangarWiring, TheTitleMenusStayWholeOnTheScreenOfANarrowerWindow) {
    struct Size {
        int w, h;
    };
    std::vector<GameObject*> parts;
    for (const char* path : {"3D Menus", "Menus/Arcade", "Menus/Multiplayer", "Menus/Hotspots", "Back Button"})
        parts.push_back(world.Find(path));
    parts.push_back(Scoreboard::Current()->gameObject());  // beside the Hotspots menu
    const Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    // The sizes have ratios of about 1.78, 1.33 and 1.25. The first is the layout's own shape and
    // acts as the baseline; the other two take away width in relation to height.
    for (const Size size : {Size{1280, 720}, Size{800, 600}, Size{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        Screen::SetSize(size.w, size.h);
        world.Step(2);  // the anchors follow the window
        // The helper answers with text, and an empty answer means that nothing was cut off.
        // Expectations are used instead of assertions so that the loop finishes and the window
        // size is put back below.
        for (GameObject* part : parts) EXPECT_EQ(CutOffAtTheSides(part, *ui), "") << part->name();
    }
    // The window size is static state that does not belong to this world, so it is restored for
    // the tests that follow.
    Screen::SetSize(1280, 720);
}

// The store is laid out on a 16:9 window too: on a narrower one its tiles, tabs and star rows stay
// inside the picture and nothing of it runs under the coin counter shown beside it.
TEST_F(HangarWiring, TheStoreStaysWholeAndClearOfTheCoinCounterOnANarrowerWindow) {
    struct Size {
        int w, h;
    };
    OpenStore();
    world.StepSeconds(1.5f);  // the header has dropped in
    GameObject* store = world.Find("Menus/Store");
    const Renderer* counter = world.Find("HUD/Coin Counter/Backing")->GetComponent<Renderer>();
    // The counter must really be drawn, or the overlap check would compare the store with
    // something the player doesn't see.
    ASSERT_TRUE(counter->enabled() && counter->gameObject()->activeInHierarchy()) << "the store shows the coins";
    const Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    for (const Size size : {Size{1280, 720}, Size{800, 600}, Size{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        Screen::SetSize(size.w, size.h);
        world.Step(2);  // the anchors and the scaler follow the window
        EXPECT_EQ(CutOffAtTheSides(store, *ui), "");
        // The counter's bounds are read anew for each size, because its own place may change with
        // the window.
        EXPECT_EQ(OverlapsOf(store, counter->bounds()), "");
    }
    Screen::SetSize(1280, 720);
}

TEST_F(HangarWiring, TheSignUnderTheRightBasketShowsWithTheMainMenuAndOpensHotspots) {
    UIButton* sign = Button("Right Basket/Hotspots Sign");
    ASSERT_TRUE(sign->Visible());
    // The sign hangs on the basket in the 3D scene, so the click goes through the main camera and
    // not through the interface camera used for the menus.
    Click("Right Basket/Hotspots Sign", "MainCamera");
    world.StepSeconds(0.4f);
    EXPECT_EQ(title->state, MenuState::Hotspots);
    EXPECT_FALSE(sign->Visible());
}

TEST_F(HangarWiring, TheTitleCharacterTurnsWhenDraggedButNotWhileADialogIsUp) {
    Player* character = title->TitlePlayer();
    ASSERT_NE(character, nullptr);
    Camera* camera = world.In([] { return Camera::main(); });
    // Makes one drag of 100 pixels to the right, starting on the character's chest, and returns
    // the signed turn in degrees. Frames are stepped between press, move and release so that they
    // arrive as separate events. DeltaAngle takes the short way round: from 10 to 330 degrees is
    // -40, not 320.
    auto drag = [&] {
        const float before = character->transform()->eulerAngles().y;
        const Vector3 chest = camera->WorldToScreenPoint(character->transform()->position() + Vector3{0.0f, 3.0f, 0.0f});
        const Vector2 at{chest.x, chest.y};
        Pointer::Press(at);
        world.Step(2);
        Pointer::Move(at + Vector2{100.0f, 0.0f});
        world.Step(2);
        Pointer::Release(at + Vector2{100.0f, 0.0f});
        world.Step(2);
        return Mathf::DeltaAngle(before, character->transform()->eulerAngles().y);
    };
    // The same gesture is made twice, first under the dialog and then without it. The second drag
    // shows that the gesture does turn the character, which gives the zero of the first one its
    // meaning.
    world.In([] { DialogManager::i()->ShowOneButtonDialog("Not Now", "Come back later.", "Okay"); });
    world.StepSeconds(0.5f);
    EXPECT_NEAR(drag(), 0.0f, 0.01f) << "the drag belongs to the dialog";
    world.In([] { DialogManager::i()->oneButtonDialog->Close(); });
    world.StepSeconds(0.5f);
    // 100 pixels at 0.4 degrees make 40; the minus sign says that a drag to the right lowers the
    // angle about the vertical axis.
    EXPECT_NEAR(drag(), -40.0f, 1.0f) << "0.4 degrees a pixel";
}

TEST_F(HangarWiring, TheStoreHeaderDropsInAndSettlesWithATilt) {
    Transform* header = world.Find("Menus/Store/Header")->transform();
    // The rest height is read before the store opens, while the header has not yet been moved for
    // its drop.
    const float rest = header->localPosition().y;
    Click("3D Menus/Main/Store");
    // The peak is passed in the middle of the movement, so the height is sampled on each frame.
    // Starting from the rest height means that a header that never rises fails the check below.
    float highest = rest;
    // At 60 frames a second, 150 frames are 2.5 s, which is exactly the delay of 1 s plus the drop
    // of 1.5 s.
    for (int frame = 0; frame < 150; ++frame) {  // the store shows after 1 s; the drop takes 1.5 s
        world.Step();
        highest = std::max(highest, header->localPosition().y);
    }
    EXPECT_GT(highest, rest + 0.5f) << "it falls from a unit above";
    EXPECT_FLOAT_EQ(header->localPosition().y, rest);
    // The tilt comes after the drop and is given its own time; the header ends turned by about 1.2
    // degrees.
    world.StepSeconds(1.4f);
    EXPECT_NEAR(header->localEulerAngles().z, 1.2f, 0.1f);
}

TEST_F(HangarWiring, TheTitleViewTiltsWithTheDeviceButNotInTheStore) {
    Transform* tilt = world.Find("Camera Rig/Tilt")->transform();
    world.In([] { InputFeed::Acceleration({1.0f, 0.0f, 0.0f}); });
    // The view eases towards its target, so it gets three seconds to come within 0.2 degrees of
    // it.
    world.StepSeconds(3.0f);
    EXPECT_NEAR(tilt->localEulerAngles().y, 6.0f, 0.2f) << "a full sideways tilt turns it by the most";
    OpenStore();
    // The device is still held at full tilt here, so an untouched rotation shows that the store
    // ignores it. The comparison is exact: a view that had merely drifted most of the way back
    // would fail.
    EXPECT_EQ(tilt->localRotation(), Quaternion::identity());
    // The acceleration is fed through a static call, so it is set back to zero to keep it from
    // reaching a later test.
    world.In([] { InputFeed::Acceleration({}); });
}

TEST_F(HangarWiring, ScratchingACardIsHeard) {
    RewardScreen* rewards = RewardScreen::i();
    world.In([&] { rewards->Show(); });
    world.StepSeconds(2.0f);
    ScratchOffItem* card = world.Find("RewardScreen/Window/Card 2")->GetComponent<ScratchOffItem>();
    AudioSource* sound = card->GetComponent<AudioSource>();
    // The clip is asserted before its name is read, since the next line would otherwise use a null
    // pointer.
    ASSERT_NE(sound->clip, nullptr);
    EXPECT_NE(sound->clip->name().find("scratch"), std::string::npos);
    Camera* camera = world.In([] { return GameObject::FindWithTag("UICamera")->GetComponent<Camera>(); });
    Transform* coating = card->meshFilter->transform();
    // The pointer visits the first 30 vertices of the coating, one a frame, so it stays on the
    // card and keeps moving. The vertices are in the mesh's own space and have to go through the
    // coating's transform before the camera can project them. The card needs at least 30 of them.
    for (int v = 0; v < 30; ++v) {
        const Vector3 p = camera->WorldToScreenPoint(coating->TransformPoint(card->vertices[static_cast<size_t>(v)]));
        if (v == 0)
            Pointer::Press({p.x, p.y});
        else
            Pointer::Move({p.x, p.y});
        world.Step();
    }
    // This is checked before the release, while the finger is still down, because the sound has to
    // stop once it is lifted.
    EXPECT_TRUE(sound->isPlaying()) << "the coin on the coating";
    Pointer::Release({0.0f, 0.0f});
    world.Step(2);
    EXPECT_FALSE(sound->isPlaying());
}

// A finger stroked across a card clears a band of it: one stroke is not the card, three strokes
// across its lower third, middle and upper third are.
TEST_F(HangarWiring, ThreeStrokesAcrossACardScratchItOff) {
    RewardScreen* rewards = RewardScreen::i();
    world.In([&] { rewards->Show(); });
    world.StepSeconds(2.0f);
    ScratchOffItem* card = world.Find("RewardScreen/Window/Card 2")->GetComponent<ScratchOffItem>();
    Camera* camera = world.In([] { return GameObject::FindWithTag("UICamera")->GetComponent<Camera>(); });
    Transform* coating = card->meshFilter->transform();
    // One stroke over a quarter of a second, from edge to edge of the coating (10 units across).
    auto stroke = [&](float across) {
        constexpr int kFrames = 16;
        // The loop includes both ends, so it sends 17 positions 0.625 units apart: frame 0 is at
        // -5, frame 8 at 0 and frame 16 at 5. The small steps make it a stroke and not a jump from
        // edge to edge.
        for (int f = 0; f <= kFrames; ++f) {
            const Vector3 local{-5.0f + 10.0f * static_cast<float>(f) / kFrames, 0.0f, across};
            const Vector3 p = camera->WorldToScreenPoint(coating->TransformPoint(local));
            if (f == 0)
                Pointer::Press({p.x, p.y});
            else
                Pointer::Move({p.x, p.y});
            world.Step();
        }
        Pointer::Release({0.0f, 0.0f});
        world.Step(2);
    };
    // The three strokes run through the middles of the card's thirds: on a coating that reaches
    // from -5 to 5, those are -3.33, 0 and 3.33. The middle one comes first, so its effect is
    // measured on an untouched card.
    stroke(0.0f);
    EXPECT_GT(card->ScratchedFraction(), 0.2f) << "a stroke clears a band";
    // More than a fifth of the coating is gone at this point, so this shows that clearing some of
    // the card is not enough to count as scratched.
    EXPECT_FALSE(rewards->hasScratched) << "one stroke is not the whole card";
    stroke(-10.0f / 3.0f);
    stroke(10.0f / 3.0f);
    EXPECT_GT(card->ScratchedFraction(), 0.75f);
    EXPECT_TRUE(rewards->hasScratched) << "three strokes scratch the card off";
}

TEST_F(HangarWiring, ALevelUpThrowsItsSparkles) {
    LevelingScreen* level = LevelingScreen::i();
    // An empty list would let the loop below pass without checking a single burst.
    ASSERT_FALSE(level->completedParticles.empty());
    world.In([&] { level->Show(1.0f); });
    // The wait is for the level-up flag and not for a fixed time, so a change in the speed of the
    // bar doesn't break the test; 15 s is just the limit.
    ASSERT_TRUE(world.StepUntil([&] { return level->didLevelUp; }, 15.0f));
    world.Step();
    for (const Ref<ParticleSystem>& burst : level->completedParticles) {
        ASSERT_TRUE(burst);
        EXPECT_TRUE(burst->isPlaying()) << burst->gameObject()->name();
    }
}

TEST_F(HangarWiring, EveryInterfaceCueHasItsSound) {
    UIManager* ui = UIManager::i();
    ASSERT_NE(ui, nullptr);
    // Each row pairs a name with a pointer to the member that holds the cue. The name serves the
    // failure message; the member pointer is what gets checked. A cue added to UIManager is not
    // covered until it has a row here.
    const std::pair<const char*, AudioCrumb UIManager::*> cues[] = {
        {"mainButtonCrumb", &UIManager::mainButtonCrumb},     {"altButtonCrumb", &UIManager::altButtonCrumb},
        {"backButtonCrumb", &UIManager::backButtonCrumb},     {"swipeCrumb", &UIManager::swipeCrumb},
        {"swipeAltCrumb", &UIManager::swipeAltCrumb},         {"buyCrumb", &UIManager::buyCrumb},
        {"startGame", &UIManager::startGame},                 {"showHUD", &UIManager::showHUD},
        {"showDialog", &UIManager::showDialog},               {"showDialogSliding", &UIManager::showDialogSliding},
        {"showMainMenu", &UIManager::showMainMenu},           {"showArcadeMenu", &UIManager::showArcadeMenu},
        {"showShop", &UIManager::showShop},                   {"storeSelectTeam", &UIManager::storeSelectTeam},
        {"storeSelectBall", &UIManager::storeSelectBall},     {"storeSelectShoe", &UIManager::storeSelectShoe},
        {"storeSelectDunk", &UIManager::storeSelectDunk},     {"storeSwitchTeammate", &UIManager::storeSwitchTeammate},
        {"storeShowInfo", &UIManager::storeShowInfo},         {"storeHideInfo", &UIManager::storeHideInfo},
        {"storeBuyCoins", &UIManager::storeBuyCoins}};
    for (const auto& [name, cue] : cues) {
        EXPECT_NE((ui->*cue).clip, nullptr) << name;
        // A clip alone is not enough, since a cue at volume zero would be silent.
        EXPECT_GT((ui->*cue).volume, 0.0f) << name;
    }
    EXPECT_NE(CharacterManager::i()->slowMoCrumb.clip, nullptr) << "the interface's slow-motion sound of a dunk";
}

TEST_F(HangarWiring, TheNewestLocalScoreStandsOutOnTheHotspotsBoard) {
    world.In([] {
        LocalHighScoreManager* scores = LocalHighScoreManager::i();
        // The lower score is reported first, so the newest entry is also the highest and is
        // expected in the top row.
        scores->ReportScore("Bob", 900, "", "HOTSPOTS_SCORE");
        scores->ReportScore("Ann", 1234, "", "HOTSPOTS_SCORE");
    });
    Click("3D Menus/Main/Hotspots");
    world.StepSeconds(1.0f);
    Scoreboard* board = Scoreboard::Current();
    ASSERT_TRUE(board && board->Visible());
    ASSERT_NE(board->altFont, nullptr);
    const Score& newest = board->scoreEntries[0];
    const Score& older = board->scoreEntries[1];
    // The texts are asserted before the fonts, so that the font checks are known to be about Ann's
    // row and Bob's row in that order. They also show the thousands separator: 1234 becomes
    // "1,234".
    ASSERT_EQ(newest.score->text(), "1,234");
    ASSERT_EQ(older.score->text(), "900");
    EXPECT_EQ(newest.playerName->font(), board->altFont);
    EXPECT_EQ(newest.score->font(), board->altFont);
    EXPECT_NE(older.playerName->font(), board->altFont);
    // A text mesh draws with its renderer's material, which has to be the one belonging to its
    // font. With a mismatch the glyphs would be taken from the wrong texture, so a row in the
    // ordinary font needs the ordinary material as well.
    EXPECT_EQ(older.score->renderer()->sharedMaterial(), older.score->font()->material()) << "its text still draws";
}

TEST_F(HangarWiring, ADialogWiredToTheTitleClosesOnItsButton) {
    DialogManager* dialogs = DialogManager::i();
    Dialog* dialog = world.In([&] { return dialogs->ShowOneButtonDialog("Not Now", "Come back later.", "Okay"); });
    ASSERT_NE(dialog, nullptr);
    // The button is wired by name: a press sends the message "CloseDialogEvent" to the title's
    // object, so the compiler can't catch a misspelt or renamed method.
    world.In([&] { dialog->SetEvent("Button 1", title->gameObject(), "CloseDialogEvent"); });
    world.StepSeconds(0.5f);
    Click(dialog->transform()->Find("Panel/Button 1")->gameObject());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(dialogs->Visible());
    // Besides closing the dialog, the press must leave no log line that mentions the event. Each
    // line is checked by itself so that a failure prints the offending text.
    for (const auto& line : world.log().lines()) EXPECT_EQ(line.text.find("CloseDialogEvent"), std::string::npos) << line.text;
}

/// The title scene's black quad and wipe (tools/make_hud.py: the wipe rests 60 units left of the view).
struct Transitions {
    Fader* fader;
    Renderer* wipe;
    // The position across the view tells how far the wipe has come: about -60 at rest on the left,
    // 0 when it covers the view, and above 50 once it has passed to the right.
    float WipeX() const { return wipe->transform()->position().x; }
};
// The pointers belong to the scene that is loaded at the time of the call, so call this again
// after each scene change. Without a Swiper the wipe is null, which is why callers assert both
// members.
Transitions FindTransitions(TestWorld& world) {
    return world.In([] {
        Swiper* swiper = Swiper::i();
        return Transitions{Fader::i(), swiper ? swiper->blackTransform->gameObject()->GetComponent<Renderer>() : nullptr};
    });
}

TEST(SceneTransitions, TheLogoFadesToBlackAndTheTitleOpensBehindAWipe) {
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    // The preference is set before the scene loads so that the start-up finds it there. This test
    // can't use the fixture, whose SetUp has already opened the title by the time a test body
    // runs.
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    ASSERT_TRUE(world.Load("Start"));
    Fader* logoFader = world.In([] { return Fader::i(); });
    ASSERT_NE(logoFader, nullptr);
    world.StepSeconds(4.4f);
    EXPECT_EQ(logoFader->BlackOverlay(), 0.0f);
    world.StepSeconds(0.75f);
    // The fade starts about 4.4 s in and lasts 1.5 s, so 0.75 s later it should be at half. The
    // tolerance of 0.1 allows for about 0.15 s of drift.
    EXPECT_NEAR(logoFader->BlackOverlay(), 0.5f, 0.1f) << "half way through its 1.5 s fade";
    ASSERT_TRUE(world.StepUntil([] { return SceneManager::Get().GetSceneByName("Hangar") != nullptr; }, 2.0f));

    world.Step();
    // The title has its own fader and wipe; the logo's fader from above is not used past this
    // point.
    Transitions t = FindTransitions(world);
    ASSERT_TRUE(t.fader && t.wipe);
    EXPECT_EQ(t.fader->BlackOverlay(), 1.0f) << "the title starts black";
    EXPECT_TRUE(t.fader->quad->enabled());
    ASSERT_TRUE(world.StepUntil([&] { return t.fader->BlackOverlay() == 0.0f; }, 3.0f));
    EXPECT_FALSE(t.fader->quad->enabled());
    EXPECT_TRUE(t.wipe->enabled()) << "the wipe covers the view as the quad goes";
    // At the moment the quad is gone the wipe has to be within 3 units of the centre, or the scene
    // would show before the wipe uncovers it.
    EXPECT_NEAR(t.WipeX(), 0.0f, 3.0f);
    world.StepSeconds(0.6f);
    EXPECT_FALSE(t.wipe->enabled());
    EXPECT_GT(t.WipeX(), 50.0f) << "gone to the far side";
}

TEST_F(HangarWiring, TheTeamMatchStartWipesToBlackAndTheCourtIsUncoveredForPlay) {
    Transitions t = FindTransitions(world);
    ASSERT_TRUE(t.fader && t.wipe);
    world.In([&] { title->PlayTeamMatchPressed(); });
    // A quarter of a second catches the wipe on its way: it has left its rest at -60 but not yet
    // reached the view, hence the range from -50 to -10.
    world.StepSeconds(0.25f);
    EXPECT_TRUE(t.wipe->enabled());
    EXPECT_LT(t.WipeX(), -10.0f);
    EXPECT_GT(t.WipeX(), -50.0f);
    ASSERT_TRUE(world.StepUntil([] { return SceneManager::Get().GetSceneByName("Court Base") != nullptr; }, 1.0f));
    world.Step();
    t = FindTransitions(world);
    ASSERT_TRUE(t.fader && t.wipe) << "the court scene has its own";
    // The wipe is visible for a short while, and a look at the end would miss it. The condition
    // below therefore also records whether it was drawn on any frame it looked at.
    bool wiped = false;
    ASSERT_TRUE(world.StepUntil([&] {
        wiped = wiped || t.wipe->enabled();
        GameManager* game = GameManager::i();
        // The game manager may not exist yet while the court starts up, so it is tested before its
        // clock is read.
        return game && game->GameTime() > 0.5f;
    }, 20.0f));
    EXPECT_TRUE(wiped);
    EXPECT_EQ(t.fader->BlackOverlay(), 0.0f);
    EXPECT_FALSE(t.fader->quad->enabled()) << "play is not hidden behind the black quad";
}

TEST(OnlineRoomTitle, TheRoomsLaunchSaysItConnectsAndTheBackButtonLeavesForTheMainMenu) {
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    // The preference has to be stored before the title opens, because that is when it decides
    // where the player lands. For that reason the test builds its own world instead of using the
    // fixture.
    world.In([] { CloudPrefs::SetInt("ForceMultiplayer", 1); });
    ASSERT_TRUE(OpenTitleScene(world, 1.5f));
    ConnectingUI* banner = world.Find("Connecting UI")->GetComponent<ConnectingUI>();
    EXPECT_TRUE(banner->Visible());
    EXPECT_EQ(banner->mainText->text(), "CONNECTING TO PLAYER...");
    WaitingForOpponentUI* waiting = world.In([] { return WaitingForOpponentUI::i(); });
    ASSERT_NE(waiting, nullptr);
    // The waiting notice exists in the scene but must stay undrawn; the connecting banner alone
    // tells the player what is happening.
    EXPECT_FALSE(waiting->GetComponent<Renderer>()->enabled()) << "nothing shows it";

    TitleManager* title = TitleManager::i();
    ASSERT_EQ(title->state, MenuState::Multiplayer);
    UIButton* back = world.Find("Back Button")->GetComponent<UIButton>();
    ASSERT_TRUE(back->Visible()) << "a mouse or touch player has a way out of the room";
    ASSERT_TRUE(ClickUi(world, "Back Button"));
    world.StepSeconds(1.0f);
    EXPECT_EQ(title->state, MenuState::Main);
    EXPECT_FALSE(banner->Visible());
}

TEST(CourtStartUp, PutsAwayABackButtonThatTheSceneHolds) {
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    ASSERT_TRUE(world.Load("Court Base"));
    // The button is added after the scene has loaded but before the first frame is stepped, so it
    // is already there when the court's start-up runs.
    GameObject* back = world.In([] {
        GameObject* go = GameObject::Create("Back Button");
        go->AddComponent<BackButton>();
        return go;
    });
    EXPECT_TRUE(world.StepUntil([&] { return !back->activeSelf(); }, 5.0f));
    // The button must also have been found without complaint: with exactly one in the scene, the
    // message about needing exactly one may not appear.
    for (const auto& line : world.log().lines())
        EXPECT_EQ(line.text.find("exactly one BackButton"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace cs::test
