/*
 * Drives the store with simulated pointer presses and checks what follows in the coin balance, the
 * catalogue's ownership and selection, the panels, the dialogs and the stored prefs. The store
 * tests share a fixture that loads the workshop, adds the interface templates and managers it
 * needs, and leaves the board open on the teams tab. A purchase then runs from tile to unlock
 * button to dialog, with simulated time let pass between presses because freshly shown buttons
 * ignore input for 0.2 s. Flame widths and star materials are plain calculations and are tested
 * without the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/AttributeScreen.h"
#include "menus/BallsScreen.h"
#include "menus/DunkScreen.h"
#include "menus/FloatingBall.h"
#include "menus/FloatingItem.h"
#include "menus/FloatingShoe.h"
#include "menus/ShoesScreen.h"
#include "menus/CurrencyManager.h"
#include "menus/FloatingTeam.h"
#include "menus/LevelingScreen.h"
#include "menus/Playerboard.h"
#include "menus/StoreManager.h"
#include "menus/TeamsScreen.h"
#include "menus/UnlockScreen.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/Services.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/Spinner.h"
#include "ui/UIButton.h"

namespace cs::test {
namespace {

// The game's store, dialogs and interface camera on the player workshop's catalogue.
class Store : public ::testing::Test {
public:
    // The order matters: the scene brings the catalogue, the interface camera is looked up once
    // the templates exist, and the board is shown last, after one step has given the new
    // components a frame. The closing 0.25 s outlasts the buttons' 0.2 s pause, so a test may
    // click at once. A fatal failure here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(world.Load("Player Workshop"));
        Services::Get().SetAnalytics(std::make_unique<RecordingAnalytics>());
        // The cast holds only because the recorder was installed on the line above. Services owns
        // it, and this pointer merely watches, so installing other analytics later would leave it
        // dangling.
        analytics = static_cast<RecordingAnalytics*>(&Services::Get().analytics());
        ASSERT_NE(GameObject::Find("HUD"), nullptr) << "the workshop carries the interface rig";
        for (const char* t : {"UIManager", "DialogManager", "Store"})
            ASSERT_NE(Instantiate(ContentLibrary::Get().LoadTemplate(t)), nullptr) << t;
        // The bank opens with 500 coins, which the tests below add to their own gifts when they
        // work out a balance.
        bank = GameObject::Create("Bank")->AddComponent<CurrencyManager>();
        GameObject::Create("Level")->AddComponent<LevelingScreen>();
        catalogue = CharacterManager::i();
        camera = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
        board = Playerboard::i();
        ASSERT_TRUE(catalogue && camera && board);
        world.Step();
        board->Show();
        world.StepSeconds(0.25f);
    }

    // The point is worked out once and used for both press and release, so a tile that moves in
    // between is still released where it was pressed. The steps after each half let the interface
    // see the button down and then up. A null object fails the test but returns only from this
    // helper, so the caller's next lines still run.
    void Click(GameObject* go) {
        ASSERT_NE(go, nullptr);
        const Vector2 at = Pointer::On(camera, go);
        Pointer::Press(at);
        world.Step(2);
        Pointer::Release(at);
        world.Step(2);
    }
    // Inactive tiles are searched too, so a match need not be on screen. With no match the null
    // goes on to Click, which reports it.
    GameObject* TileOf(int teamID) {
        for (const Ref<FloatingTeam>& tile : Teams()->teamList)
            if (tile && tile->teamNum == teamID) return tile->gameObject();
        return nullptr;
    }
    // The cast is unchecked and relies on this slot holding the teams tab; it works whichever tab
    // is open.
    TeamsScreen* Teams() { return static_cast<TeamsScreen*>(board->teamsScreen.get()); }
    // Paths start below the store's root, which carries the "(Clone)" suffix because it was
    // instantiated from a template.
    GameObject* Find(const std::string& path) { return world.Find("Store(Clone)/" + path); }
    // The dialogs are told apart by visibility alone, the one-button dialog being looked at first.
    // Null means neither is up, which tests also use to check that a notice was dismissed.
    Dialog* OpenDialog() {
        DialogManager* dialogs = DialogManager::i();
        for (Dialog* d : {dialogs->oneButtonDialog.get(), dialogs->twoButtonDialog.get()})
            if (d && d->Visible()) return d;
        return nullptr;
    }
    /// Picks the team's tile and presses unlock, waiting out the buttons' 0.2 s after each show.
    void PickAndUnlock(int teamID) {
        // Needs the teams tab open. Whatever dialog results, confirmation or notice, is left up
        // for the caller to examine and press.
        Click(TileOf(teamID));
        world.StepSeconds(0.25f);
        Click(Find("Unlock Panel/Unlock Button"));
        world.StepSeconds(0.5f);
    }

    // Members are destroyed in reverse order, so the world is torn down while the prefs sandbox
    // still stands. Keep the sandbox declared first.
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    // These pointers own nothing. SetUp fills them, and they are good only while the world and the
    // services hold their objects.
    RecordingAnalytics* analytics = nullptr;
    CurrencyManager* bank = nullptr;
    CharacterManager* catalogue = nullptr;
    Camera* camera = nullptr;
    Playerboard* board = nullptr;
};

TEST_F(Store, ABuyWithEnoughCoinsUnlocksTheTeamSelectsItAndIsSaved) {
    // 500 + 1500 = 2000 coins, and the team costs 1000, so exactly 1000 must remain.
    bank->Give(1500);
    const Team* team = catalogue->TeamForID(1001);
    ASSERT_TRUE(team && !catalogue->TeamUnlocked(1001));
    PickAndUnlock(1001);
    Dialog* confirm = OpenDialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleText->text(), "Get Team");
    EXPECT_EQ(confirm->bodyText->text(), "Would you like to unlock this team for 1,000 coins?");
    Click(confirm->transform()->Find("Panel/Button 1")->gameObject());

    EXPECT_EQ(bank->Amount(), 1000);
    EXPECT_TRUE(catalogue->TeamUnlocked(1001));
    // Buying a team also makes its first player the selected character, with no further tap on the
    // tile.
    EXPECT_EQ(catalogue->SelectedCharacterID(), team->players[0]);
    EXPECT_EQ(analytics->Count(RecordingAnalytics::Kind::Event, "Buy Character"), 1);
    // The prefs are read back after a restart, so these checks cover what was stored and not just
    // what the catalogue still holds in memory.
    sandbox.Restart();
    const std::vector<int> saved = CloudPrefs::GetIntArray("UnlockedTeams");
    EXPECT_NE(std::find(saved.begin(), saved.end(), 1001), saved.end());
    EXPECT_EQ(CloudPrefs::GetIntX("Currency", 0), 1000);
}

TEST_F(Store, WithoutEnoughCoinsTheNoticeShowsAndNothingIsSpent) {
    ASSERT_EQ(bank->Amount(), 500);  // team 1001 costs 1000
    PickAndUnlock(1001);
    Dialog* notice = OpenDialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->titleText->text(), "Not Enough Coins");
    EXPECT_EQ(notice->bodyText->text(), "Sorry, you don't have enough coins for this team!");
    EXPECT_EQ(bank->Amount(), 500);
    EXPECT_FALSE(catalogue->TeamUnlocked(1001));
    Click(notice->transform()->Find("Panel/Button 1")->gameObject());
    EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(Store, ATeamBoughtWhileTheConfirmationWaitsIsRefusedWhenTheBalanceNoLongerCoversIt) {
    // 500 + 500 = 1000 covers the price exactly, so the confirmation comes up and not the notice.
    // Spending 800 then leaves 200, and the press on the dialog must check the balance again: a
    // check made only when it opened would let the purchase through.
    bank->Give(500);
    PickAndUnlock(1001);
    ASSERT_NE(OpenDialog(), nullptr);
    ASSERT_TRUE(bank->Spend(800));  // spent elsewhere while the dialog was up
    Click(OpenDialog()->transform()->Find("Panel/Button 1")->gameObject());
    EXPECT_EQ(bank->Amount(), 200);
    EXPECT_FALSE(catalogue->TeamUnlocked(1001));
}

TEST_F(Store, TheTeamsTabListsTheVisibleTeamsOnOnePageWithLocksOnLockedOnes) {
    EXPECT_EQ(board->RosterState(), RosterState::Teams);
    EXPECT_EQ(Teams()->pageCount, 1);  // eight non-rare teams
    EXPECT_FALSE(board->subheader->Visible());
    int shown = 0;
    for (const Ref<FloatingTeam>& tile : Teams()->teamList) {
        // The list also holds tiles that the page leaves inactive; they are not part of the count
        // of eight.
        if (!tile->gameObject()->activeSelf()) continue;
        ++shown;
        Renderer* lock = tile->lockTransform->gameObject()->GetComponent<Renderer>();
        EXPECT_EQ(lock->enabled(), !catalogue->TeamUnlocked(tile->teamNum)) << tile->teamNum;
    }
    EXPECT_EQ(shown, 8);
    EXPECT_EQ(Teams()->selectedTeam->teamNum, 1000);  // the selected character's team
}

TEST_F(Store, TheCategoryButtonsWrapAroundBothEnds) {
    // SetUp leaves the teams tab open, so one step back has to wrap round to the dunks, and one
    // step forward from there has to wrap to the teams again.
    Click(Find("Header/Previous Category"));
    EXPECT_EQ(board->RosterState(), RosterState::Dunks);
    EXPECT_EQ(board->headerText->text(), "DUNKS");
    world.StepSeconds(0.25f);
    Click(Find("Header/Next Category"));
    EXPECT_EQ(board->RosterState(), RosterState::Teams);
    EXPECT_EQ(board->headerText->text(), "TEAMS");
}

TEST_F(Store, TheUnlockPanelShowsThePriceOrTheLevelTheItemNeeds) {
    UnlockScreen* panel = UnlockScreen::i();
    // The level is set directly, with no experience earned. At level 4 an item for level 5 shows
    // the requirement and hides both price and button; an item for level 4 shows its price, so a
    // level equal to the requirement is enough.
    LevelingScreen::i()->currentLevel = 4;
    panel->Show(12500, 5);
    EXPECT_EQ(panel->requiresText->text(), "Level 5");
    EXPECT_FALSE(panel->unlockButton->Visible());
    EXPECT_FALSE(panel->costText->GetComponent<Renderer>()->enabled());
    panel->Show(12500, 4);
    EXPECT_EQ(panel->costText->text(), "12,500");
    EXPECT_TRUE(panel->unlockButton->Visible());
    EXPECT_FALSE(panel->requiresText->GetComponent<Renderer>()->enabled());
    panel->Hide();
    EXPECT_FALSE(panel->unlockButton->Visible());
    EXPECT_FALSE(panel->costText->GetComponent<Renderer>()->enabled());
}

TEST_F(Store, OwnedShoesPickedAreSavedForTheViewedCharacterLockedOnesAreOnlyTriedOn) {
    Click(Find("Header/Next Category"));
    ASSERT_EQ(board->RosterState(), RosterState::Shoes);
    world.StepSeconds(0.25f);
    auto* tab = static_cast<ShoesScreen*>(board->shoesScreen.get());
    StoreManager* store = StoreManager::i();
    const int character = store->CustomizePlayer()->id;
    FloatingShoe* owned = nullptr;
    FloatingShoe* locked = nullptr;
    // The pair being worn is passed over, so that each later click is a real change. The
    // conditional chooses which pointer to assign, and each ends up at the last tile of its kind.
    for (const Ref<FloatingShoe>& tile : tab->shoesList) {
        if (!tile->gameObject()->activeSelf() || tile->shoeNum == store->CustomizeShoes()) continue;
        (catalogue->ShoesUnlocked(tile->shoeNum) ? owned : locked) = tile.get();
    }
    ASSERT_TRUE(owned && locked);

    Click(locked->gameObject());
    // The pair on the stand and the pair saved for the character are separate values. A locked
    // pair changes the first and must leave the second alone.
    EXPECT_EQ(store->CustomizeShoes(), locked->shoeNum);
    EXPECT_NE(catalogue->ShoesOnCharacter(character).id, locked->shoeNum);
    // Either panel will do, since the locked pair found may be within the player's level, showing
    // the button, or above it, showing the requirement.
    EXPECT_TRUE(UnlockScreen::i()->unlockButton->Visible() ||
                UnlockScreen::i()->requiresText->GetComponent<Renderer>()->enabled());

    Click(owned->gameObject());
    EXPECT_EQ(store->CustomizeShoes(), owned->shoeNum);
    EXPECT_EQ(catalogue->ShoesOnCharacter(character).id, owned->shoeNum);
    EXPECT_TRUE(tab->defaultScreen->Visible());
    EXPECT_FALSE(UnlockScreen::i()->unlockButton->Visible());
}

// The owned teams' players' shoes are store shoes too (the first team's from the start, a bought
// team's once it is owned): each pair takes one tile, and only the pair tried on turns.
TEST_F(Store, TheShoesTabListsEachPairOnceAndTurnsOnlyThePairTriedOn) {
    bank->Give(1500);
    // Both passes run in one world, the second buying the team on top of the first. Each pass must
    // therefore end on the teams tab, where PickAndUnlock looks for its tile.
    for (const bool boughtTeam : {false, true}) {
        SCOPED_TRACE(boughtTeam ? "after buying a team" : "a first start");
        if (boughtTeam) {
            PickAndUnlock(1001);
            Click(OpenDialog()->transform()->Find("Panel/Button 1")->gameObject());
            world.StepSeconds(0.25f);
            ASSERT_TRUE(catalogue->TeamUnlocked(1001));
        }
        Click(Find("Header/Next Category"));
        ASSERT_EQ(board->RosterState(), RosterState::Shoes);
        auto* tab = static_cast<ShoesScreen*>(board->shoesScreen.get());
        std::vector<int> listed;
        int turning = 0;
        for (const Ref<FloatingShoe>& tile : tab->shoesList) {
            if (!tile->gameObject()->activeSelf()) continue;
            // Counted before the pair is added, so the first tile with a number finds 0 and a
            // second one with the same number finds 1 and fails.
            EXPECT_EQ(std::count(listed.begin(), listed.end(), tile->shoeNum), 0) << tile->shoeNum << " on two tiles";
            listed.push_back(tile->shoeNum);
            // The comparison adds 1 for a tile whose shoes carry a Spinner and 0 otherwise, so the
            // sum is the number of turning pairs.
            turning += tile->shoesTransform->gameObject()->GetComponent<Spinner>() != nullptr;
        }
        EXPECT_EQ(turning, 1);
        EXPECT_EQ(tab->pageCount, 1);
        EXPECT_FALSE(board->subheader->Visible()) << "one page of shoes needs no page arrows";
        for (const int owned : {1000, 1001})
            EXPECT_EQ(std::count(listed.begin(), listed.end(), owned), 1) << owned;
        world.StepSeconds(0.25f);
        Click(Find("Header/Previous Category"));
        world.StepSeconds(0.25f);
    }
}

TEST_F(Store, ABallBoughtBecomesTheSelectionAndTheCoinsAreSpent) {
    bank->Give(100000);
    board->ShowRosterUI(RosterState::Balls);
    world.StepSeconds(0.25f);
    auto* tab = static_cast<BallsScreen*>(board->ballsScreen.get());
    FloatingBall* locked = nullptr;
    // Takes the first shown ball that is locked and needs no more than level 1, so that picking it
    // offers the unlock button and not a level requirement.
    for (const Ref<FloatingBall>& tile : tab->ballsList) {
        const BallItem* item = catalogue->BallForID(tile->ballNum);
        if (tile->gameObject()->activeSelf() && item && !catalogue->BallUnlocked(item->id) && item->level <= 1) {
            locked = tile.get();
            break;
        }
    }
    ASSERT_NE(locked, nullptr);
    const int cost = catalogue->BallForID(locked->ballNum)->cost;
    Click(locked->gameObject());
    EXPECT_EQ(StoreManager::i()->CustomizeBasketball()->id, locked->ballNum);
    EXPECT_NE(catalogue->SelectedBallID(), locked->ballNum);  // a locked ball is only viewed
    world.StepSeconds(0.25f);
    Click(Find("Unlock Panel/Unlock Button"));
    world.StepSeconds(0.5f);
    Click(OpenDialog()->transform()->Find("Panel/Button 1")->gameObject());
    EXPECT_TRUE(catalogue->BallUnlocked(locked->ballNum));
    EXPECT_EQ(catalogue->SelectedBallID(), locked->ballNum);
    // The opening 500 and the gift of 100000 make 100500, less the price read before the purchase.
    EXPECT_EQ(bank->Amount(), 100500 - cost);
    EXPECT_FALSE(tab->defaultScreen->Visible());  // the owned indicator shows from the next pick on
}

TEST_F(Store, EveryCatalogueItemHasArtThatLoadsAndTheLogosAreDrawnInTheirTeamsColours) {
    for (const Team& team : catalogue->teams) {
        SCOPED_TRACE(team.name);
        ASSERT_NE(team.logoTex, nullptr);
        auto* logo = static_cast<Texture2D*>(team.logoTex.get());
        EXPECT_LE(std::max(logo->width(), logo->height()), 128) << "small textures";
        // Inside the emblem's disc, below the initials and away from its highlight: the team's colour.
        const Color32 at = logo->GetPixel32(logo->width() / 2, logo->height() * 12 / 64);
        const Color32 want = Color32::From(team.color);
        // The three channel differences are added together, so being 2 off in each still passes at
        // 6, while 3 off in each fails at 9. On a logo 128 pixels high the sample comes from row
        // 24.
        EXPECT_LE(std::abs(at.r - want.r) + std::abs(at.g - want.g) + std::abs(at.b - want.b), 6)
            << "the logo follows the catalogue's colour: run tools/make_store_art.py";
    }
    for (const Shoes& shoes : catalogue->shoes) {
        std::string error;
        EXPECT_NE(Assets::Load<Texture2D>("textures/Shoes/" + std::to_string(shoes.id) + ".png", error), nullptr)
            << shoes.id << ": " << error;
    }
    for (const Dunk& dunk : catalogue->dunks) {
        ASSERT_NE(dunk.dunkMat, nullptr) << dunk.name;
        EXPECT_NE(dunk.dunkMat->mainTexture(), nullptr) << dunk.name;
    }
    for (const BallItem& item : catalogue->balls) {
        // Each ball is really instantiated, which catches an item whose ball cannot be built, and
        // is destroyed before the next one.
        Ball* ball = BallManager::i()->InstantiateBall(item.id);
        ASSERT_NE(ball, nullptr) << item.id;
        EXPECT_EQ(ball->id, item.id);
        Destroy(ball->gameObject());
    }
}

TEST_F(Store, EachTabDrawsItsTilesWithTheArtOfTheItemsOnThem) {
    // A missing transform, renderer or material gives null instead of a crash, so a tile without
    // art shows up as a mismatch with its item's texture.
    auto texture = [](Transform* t) {
        Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr;
        return r && r->material() ? r->material()->mainTexture() : nullptr;
    };
    int drawn = 0;
    for (const Ref<FloatingTeam>& tile : Teams()->teamList) {
        if (!tile->gameObject()->activeSelf()) continue;
        ++drawn;
        EXPECT_EQ(texture(tile->logoTransform.get()), catalogue->TeamForID(tile->teamNum)->logoTex) << tile->teamNum;
    }
    EXPECT_EQ(drawn, 8);

    Click(Find("Header/Next Category"));
    ASSERT_EQ(board->RosterState(), RosterState::Shoes);
    drawn = 0;
    for (const Ref<FloatingShoe>& tile : static_cast<ShoesScreen*>(board->shoesScreen.get())->shoesList) {
        if (!tile->gameObject()->activeSelf()) continue;
        ++drawn;
        std::string error;
        auto own = Assets::Load<Texture2D>("textures/Shoes/" + std::to_string(tile->shoeNum) + ".png", error);
        // Textures are compared by identity and not by pixels. This relies on loading the same
        // path again giving the same texture object that the tile uses.
        for (Transform* shoe : tile->shoesTransform->children()) EXPECT_EQ(texture(shoe), own) << tile->shoeNum;
    }
    EXPECT_GT(drawn, 1);

    // The dunks lie two categories back from the shoes, by way of the teams. Each press needs its
    // own wait, or the second would fall within the buttons' pause.
    world.StepSeconds(0.25f);
    Click(Find("Header/Previous Category"));
    world.StepSeconds(0.25f);
    Click(Find("Header/Previous Category"));
    ASSERT_EQ(board->RosterState(), RosterState::Dunks);
    drawn = 0;
    // The tiles are found through the scene, so children of the group that carry no FloatingItem
    // have to be skipped.
    for (Transform* child : Find("Dunks/Group")->transform()->children()) {
        auto* tile = child->gameObject()->GetComponent<FloatingItem>();
        if (!tile || !child->gameObject()->activeSelf()) continue;
        ++drawn;
        EXPECT_EQ(texture(tile->logoTransform.get()), catalogue->DunkForID(tile->id)->dunkMat->mainTexture()) << tile->id;
    }
    // Every visible dunk must have a tile at once, which holds as long as they all fit on one
    // page.
    EXPECT_EQ(drawn, static_cast<int>(catalogue->VisibleDunks().size()));
}

TEST(DunkFlames, WidenFromEightToSixteenCharacters) {
    struct Case {
        size_t characters;
        float width;
    };
    // The width is 21 up to 8 characters and 32 from 16 on, growing evenly between: 12 characters
    // are halfway, so 21 + 5.5 = 26.5. The 5 and 30 check that it stays at its limits outside that
    // range.
    for (const Case c : {Case{5, 21}, Case{8, 21}, Case{12, 26.5f}, Case{16, 32}, Case{30, 32}})
        EXPECT_FLOAT_EQ(DunkScreen::FlameWidth(c.characters), c.width) << c.characters;
}

TEST(AttributeStars, HalfStepsOfBaseAndBonusPickTheStarMaterials) {
    TestWorld world;
    AttributeScreen& screen = *GameObject::Create("Attributes")->AddComponent<AttributeScreen>();
    // Each material is a separate object, so comparing pointers is enough to tell which one was
    // picked, though all six are otherwise alike.
    screen.starMaterial = std::make_shared<Material>();
    screen.halfStarMaterial = std::make_shared<Material>();
    screen.noStarMaterial = std::make_shared<Material>();
    screen.blueStarMat = std::make_shared<Material>();
    screen.blueHalfStarMat = std::make_shared<Material>();
    screen.completedBlueStarMat = std::make_shared<Material>();
    struct Case {
        double b, c;
        std::shared_ptr<Material> stars[5];
    };
    const auto& full = screen.starMaterial;
    const auto& half = screen.halfStarMaterial;
    const auto& none = screen.noStarMaterial;
    // The first number is the base times five and the second is base plus bonus times five: base
    // 0.4 with bonus 0.1 gives 2.0 and 2.5. One star is always filled on top, so 2.0 fills three
    // stars and the bonus adds the blue half in the fourth. When the base already ends in a half
    // star, a half-step bonus completes that star instead of starting another.
    const Case cases[] = {
        {0.0, 0.0, {full, none, none, none, none}},                              // ability 0: one full star
        {2.5, 2.5, {full, full, full, half, none}},                              // base 0.5
        {2.0, 2.5, {full, full, full, screen.blueHalfStarMat, none}},            // base 0.4, bonus 0.1
        {2.5, 3.0, {full, full, full, screen.completedBlueStarMat, none}},       // base 0.5, bonus 0.1
        {1.0, 3.0, {full, full, screen.blueStarMat, screen.blueStarMat, none}},  // two whole bonus stars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        for (int d = 0; d < 5; ++d) EXPECT_EQ(screen.StarMaterial(c.b, c.c, d), c.stars[d]) << d;
    }
}

// The stand players' kit takes the store's shade as a whole: a locked team's shirt, shorts and shoes
// all darken together, an owned team's are lit alike, never a dark shirt over bright shorts.
TEST_F(Store, TheStandPlayersKitIsShadedAsAWholeForLockedAndOwnedTeams) {
    // Team 1000 is the one selected at the start, so visiting the locked team first makes both
    // clicks change what the stand shows.
    for (const int team : {1001, 1000}) {
        SCOPED_TRACE(team);
        Click(TileOf(team));
        world.StepSeconds(0.5f);
        StoreManager* store = StoreManager::i();
        for (Player* p : {store->customizePlayer.get(), store->customizePlayerTeammate.get()}) {
            ASSERT_NE(p, nullptr);
            const Color shade = p->bodyMat->color();
            // A locked team darkens both players to 0.15. For an owned team the two differ: 0.75
            // for the main player and 0.42 for the teammate, so the kit is compared with its own
            // wearer's shade.
            EXPECT_NEAR(shade.r, catalogue->TeamUnlocked(team) ? (p == store->customizePlayer.get() ? 0.75f : 0.42f) : 0.15f, 1e-4f);
            int pieces = 0;
            for (Renderer* r : p->gameObject()->GetComponentsInChildren<Renderer>(true)) {
                const std::string& piece = r->gameObject()->name();
                if (piece != "Chest Mesh" && piece != "Hips Mesh" && piece != "LeftFoot Mesh" && piece != "RightFoot Mesh") continue;
                ++pieces;
                for (const auto& m : r->sharedMaterials()) {
                    EXPECT_NEAR(m->color().r, shade.r, 1e-4f) << p->name() << " " << piece;
                    EXPECT_NEAR(m->color().g, shade.g, 1e-4f) << p->name() << " " << piece;
                }
            }
            // Without this count, a missing or renamed mesh would be skipped by the name filter
            // and the shade checks would pass having looked at too little.
            EXPECT_EQ(pieces, 4) << p->name();
        }
    }
}

}  // namespace
}  // namespace cs::test
