// The mission and challenge screens no code shows, and the store's dunk tile, on small widgets.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "foundation/Pulse.h"
#include "menus/ChallengeScreen.h"
#include "menus/FloatingItem.h"
#include "menus/MissionLevelCompletedUI.h"
#include "menus/MissionsScreen.h"
#include "modes/GameState.h"
#include "modes/MissionManager.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/TestWorld.h"
#include "ui/SlideInScreen.h"

namespace cs::test {
namespace {

// The root belongs to the screen made last: Screen overwrites it, and Drawn and the messages sent
// by the tests refer to it.
class MissionScreens : public ::testing::Test {
protected:
    /// A screen root, inactive while its parts are added so its creation hook sees them.
    template <class T>
    T* Screen(const char* name) {
        // The root is returned still inactive. The caller attaches whatever else the screen needs
        // and then activates it; parts added after that would come too late for the creation hook.
        root = GameObject::Create(name);
        root->SetActive(false);
        Part("Panel", root->transform());
        return root->AddComponent<T>();
    }
    static GameObject* Part(const char* name, Transform* parent) {
        GameObject* go = GameObject::Create(name);
        // Passing false keeps the part's local placement instead of preserving its place in the
        // world. The mesh parts added below give it a renderer, whose enabled flag the tests read
        // as shown or hidden.
        go->transform()->SetParent(parent, false);
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        return go;
    }
    // Passing true includes inactive objects in the search. The renderer found is that of the
    // panel, the first part added, which stands for the whole screen.
    bool Drawn() { return root->GetComponentInChildren<Renderer>(true)->enabled(); }

    PrefsSandbox sandbox;
    TestWorld world;
    GameObject* root = nullptr;
};

TEST_F(MissionScreens, EachScreenFindsItsOneInstanceOrSaysThereIsNone) {
    // Both lookups run before any screen exists. Each has to return null and log its error once,
    // and the failure must not stick: the same call finds the screen created further down.
    EXPECT_EQ(ChallengeScreen::i(), nullptr);
    EXPECT_EQ(MissionLevelCompletedUI::i(), nullptr);
    for (const char* name : {"ChallengeScreen", "MissionLevelCompletedUI"})
        EXPECT_EQ(world.log().Count(std::string("Error: There needs to be exactly one ") + name + " in the scene."), 1);
    ChallengeScreen* c = Screen<ChallengeScreen>("Challenge");
    root->SetActive(true);
    EXPECT_EQ(ChallengeScreen::i(), c);
}

// Off the title the challenge screen slides in from the left; each of its buttons closes it.
TEST_F(MissionScreens, TheChallengeScreenSlidesInAndEveryButtonClosesIt) {
    ChallengeScreen* c = Screen<ChallengeScreen>("Challenge");
    // An old slide with an unmistakable length of 3 is planted first. After Show there has to be
    // exactly one slide, of length 0.4, which tells replacing it apart from adding a second one or
    // keeping the old.
    root->AddComponent<SlideInScreen>()->length = 3.0f;
    root->SetActive(true);
    world.Step();
    for (const char* button : {"LocalGamePressed", "FacebookPressed", "GameCenterPressed", "RandomPressed"}) {
        c->Show(GameType::HorseMP);
        EXPECT_EQ(c->targetGameType, GameType::HorseMP);
        // Visibility is checked before a frame is stepped, so Show has to take effect at once and
        // not on the next update.
        EXPECT_TRUE(c->Visible());
        EXPECT_TRUE(Drawn());
        world.Step();
        ASSERT_EQ(root->GetComponents<SlideInScreen>().size(), 1u) << "the old slide is replaced";
        SlideInScreen* slide = root->GetComponent<SlideInScreen>();
        EXPECT_FLOAT_EQ(slide->length, 0.4f);
        EXPECT_FLOAT_EQ(slide->startOffset.x, -0.6f);
        // The buttons reach the screen as messages by method name, so the strings in the list have
        // to match the methods exactly.
        SendMessage(root, button);
        world.Step();
        EXPECT_FALSE(c->Visible()) << button;
        EXPECT_FALSE(Drawn()) << button;
    }
}

TEST_F(MissionScreens, TheLevelDialogsDoneSavesTheChallengeForTheTitleAndHides) {
    MissionLevelCompletedUI* dialog = Screen<MissionLevelCompletedUI>("Level Completed");
    root->SetActive(true);
    MissionManager* missions = GameObject::Create("Missions Manager")->AddComponent<MissionManager>();
    missions->completedMission = true;
    missions->currentLevel = 1;
    missions->currentSublevel = 2;
    dialog->Show();
    // Still 0 after Show: it is the press on Done, not the showing of the dialog, that saves the
    // request for the title.
    EXPECT_EQ(CloudPrefs::GetInt("ForceChallenge", 0), 0);
    SendMessage(root, "DonePressed");
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(CloudPrefs::GetInt("ForceChallenge", 0), 1);
    EXPECT_FALSE(missions->CompletedMission());
    EXPECT_EQ(missions->CurrentLevel(), 1) << "the visible level caught up";
    EXPECT_EQ(missions->CurrentSublevel(), 2);
}

TEST_F(MissionScreens, TheMissionsScreenFadesWithHeightAndACompletedChallengeWaitsForContinue) {
    MissionsScreen* screen = Screen<MissionsScreen>("Missions");
    screen->headerText = Part("Header", root->transform())->AddComponent<TextMesh>();
    screen->levelText = Part("Level", root->transform())->AddComponent<TextMesh>();
    screen->levelText->SetText("LEVEL 1:");
    screen->fullTransform = Part("Full", root->transform())->transform();
    screen->compactTransform = Part("Compact", root->transform())->transform();
    screen->sunburstTransform = Part("Sunburst", root->transform())->transform();
    screen->backgroundTransform = Part("Background", root->transform())->transform();
    root->SetActive(true);
    GameObject::Create("Missions Manager")->AddComponent<MissionManager>();

    struct Case {
        float y, alpha;
    } cases[] = {{0.9f, 0.0f}, {0.85f, 0.0f}, {0.65f, 0.5f}, {0.45f, 1.0f}, {0.1f, 1.0f}};
    for (const Case& c : cases) {
        const Color col = screen->ColorForDist(c.y);
        EXPECT_NEAR(col.a, c.alpha, 1e-4f) << c.y;
        EXPECT_EQ(col.r, 1.0f);
    }

    screen->ShowCompact();
    EXPECT_FALSE(screen->Visible()) << "no current mission: no compact strip";

    // The log is emptied so that the message expected below must come from ShowCompleted and not
    // from the ShowCompact call before it.
    world.log().Clear();
    RoutineHandle done = screen->ShowCompleted(MissionScreenPlacement::Center);
    EXPECT_TRUE(screen->Visible());
    EXPECT_EQ(screen->headerText->text(), "CHALLENGE COMPLETE");
    EXPECT_EQ(screen->levelText->text(), "LEVEL 1:") << "authored text kept without a mission";
    EXPECT_TRUE(world.log().Contains("No current mission, bailing"));
    EXPECT_TRUE(screen->sunburstTransform->GetComponent<Renderer>()->enabled());
    EXPECT_FALSE(screen->compactTransform->GetComponent<Renderer>()->enabled());
    // Two seconds pass without input to show that the routine waits for the player and doesn't end
    // by itself. After the message it gets two frames to notice and finish.
    world.StepSeconds(2.0f);
    EXPECT_FALSE(done.done());
    SendMessage(root, "DonePressed");
    world.Step(2);
    EXPECT_TRUE(done.done());
    EXPECT_FALSE(screen->Visible());

    // The same screen is used again straight after a completion, so the header has to change and
    // the sunburst has to be switched off, not just left unset.
    screen->ShowFull();
    EXPECT_EQ(screen->headerText->text(), "NEXT CHALLENGE");
    EXPECT_FALSE(screen->sunburstTransform->GetComponent<Renderer>()->enabled());
    world.Step();
    Renderer* level = screen->levelText->GetComponent<Renderer>();
    EXPECT_TRUE(level->enabled());
    screen->HideUp();
    // The first look comes part of the way through the fade, where the text is paler but still
    // drawn. By 0.85 s in all, the renderer itself has to be off, not merely transparent.
    world.StepSeconds(0.35f);
    EXPECT_LT(level->material()->color().a, 0.6f) << "fading";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(level->enabled()) << "the level line faded out";
}

// Nothing makes a mission current in the game; set by hand, the screen fills in its level, its
// description (with what is left in the compact strip of a challenge game) and the sub-level icons.
TEST_F(MissionScreens, ACurrentMissionFillsTheFullLayoutAndTheCompactStripOfAChallengeGame) {
    MissionsScreen* screen = Screen<MissionsScreen>("Missions");
    screen->levelText = Part("Level", root->transform())->AddComponent<TextMesh>();
    screen->descriptionText = {Part("Description", root->transform())->AddComponent<TextMesh>(),
                               Part("Description Shadow", root->transform())->AddComponent<TextMesh>()};
    screen->fullTransform = Part("Full", root->transform())->transform();
    screen->compactTransform = Part("Compact", root->transform())->transform();
    // Icons and their textures are two parallel lists, so they are filled together: position 2 in
    // one belongs to position 2 in the other.
    for (const char* icon : {"Icon 1", "Icon 2", "Icon 3"}) {
        screen->levelIcons.push_back(Part(icon, root->transform())->GetComponent<Renderer>());
        screen->levelIconTex.push_back(std::make_shared<Texture2D>());
    }
    screen->finishedTex = std::make_shared<Texture2D>();
    root->SetActive(true);
    GameState* state = GameObject::Create("Game State")->AddComponent<GameState>();
    MissionManager* missions = GameObject::Create("Missions Manager")->AddComponent<MissionManager>();
    Mission m;
    m.description = "Score 500 points.";
    m.targetScore = 500;
    missions->currentMission = m;
    // The progress made so far is 200 of the target of 500, which is where the "300 to go" below
    // comes from.
    missions->currentMetadata = 200;
    missions->currentVisibleLevel = 3;
    // Sub-levels count from 1 and the icon list from 0. With 2 as the current one, icon 0 is
    // finished, icon 1 is current and icon 2 is still ahead.
    missions->currentVisibleSublevel = 2;

    state->GameType = GameType::Practice;
    screen->ShowCompact();
    EXPECT_FALSE(screen->Visible()) << "no challenge game, no strip";
    state->GameType = GameType::Hotspots;
    screen->ShowCompact();
    EXPECT_TRUE(screen->Visible());
    EXPECT_EQ(screen->levelText->text(), "LEVEL 3:");
    for (const Ref<TextMesh>& d : screen->descriptionText) EXPECT_EQ(d->text(), "Score 500 points. 300 to go.");
    EXPECT_TRUE(screen->compactTransform->GetComponent<Renderer>()->enabled());
    EXPECT_FALSE(screen->fullTransform->GetComponent<Renderer>()->enabled());
    Material* done = screen->levelIcons[0]->material();
    Material* now = screen->levelIcons[1]->material();
    Material* next = screen->levelIcons[2]->material();
    // A finished sub-level swaps its picture for the shared finished texture. One still ahead
    // keeps its own picture and is dimmed by colour.
    EXPECT_EQ(done->mainTexture(), screen->finishedTex);
    EXPECT_EQ(now->GetColor("_Color"), Color::white());
    EXPECT_EQ(next->GetColor("_Color"), screen->dimColor);
    EXPECT_EQ(next->mainTexture(), screen->levelIconTex[2]);

    // The screen is hidden first so that ShowFull has to write the description again, without the
    // remainder the compact strip had appended.
    screen->Hide();
    screen->ShowFull();
    for (const Ref<TextMesh>& d : screen->descriptionText)
        EXPECT_EQ(d->text(), "Score 500 points.") << "the full layout leaves out what is left";
}

TEST_F(MissionScreens, ADunkTileFindsItsLockAndLogoUnlocksAndPulsesOnlyWhileSpinning) {
    GameObject* tile = GameObject::Create("Tile");
    // The tile stays inactive until its children exist, because the item looks for its lock and
    // logo by name when it is created.
    tile->SetActive(false);
    Part("Lock", tile->transform());
    Part("Logo", tile->transform());
    FloatingItem* item = tile->AddComponent<FloatingItem>();
    tile->SetActive(true);
    ASSERT_TRUE(item->lockTransform);
    EXPECT_EQ(item->lockTransform->name(), "Lock");
    EXPECT_EQ(item->logoTransform->name(), "Logo");
    Renderer* lock = item->lockTransform->GetComponent<Renderer>();
    // The lock is switched on by hand so that the check after Unlock proves a change.
    lock->SetEnabled(true);
    item->Unlock();
    EXPECT_FALSE(lock->enabled());
    item->EnableSpinning();
    Pulse* pulse = tile->GetComponent<Pulse>();
    ASSERT_TRUE(pulse);
    EXPECT_FLOAT_EQ(pulse->maxScale, 1.16f);
    EXPECT_FLOAT_EQ(pulse->length, 2.0f);
    // Half a second is a quarter of the pulse's length of 2, a point at which the tile must be
    // larger than its normal size.
    world.StepSeconds(0.5f);
    EXPECT_GT(tile->transform()->localScale().x, 1.0f);
    item->DisableSpinning();
    // One frame is stepped so that the removal of the pulse has taken effect before the tile is
    // searched for it.
    world.Step();
    EXPECT_FALSE(tile->GetComponent<Pulse>());
}

}  // namespace
}  // namespace cs::test
