// Chains a player makes inside the title's store, on the shipped title scene: pages turned, tabs
// changed and the store left and opened again, each followed by taps on what the store then offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/PrefsSandbox.h"
#include "menus/BallsScreen.h"
#include "menus/DunkScreen.h"
#include "menus/FloatingBall.h"
#include "menus/FloatingItem.h"
#include "menus/FloatingShoe.h"
#include "menus/FloatingTeam.h"
#include "menus/LevelingScreen.h"
#include "menus/Playerboard.h"
#include "menus/ShoesScreen.h"
#include "menus/StoreManager.h"
#include "menus/TeamsScreen.h"
#include "menus/TitleManager.h"
#include "menus/UnlockDunkScreen.h"
#include "menus/UnlockScreen.h"
#include "players/CharacterManager.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "support/UiClick.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/UIButton.h"

namespace cs::test {
namespace {

class StoreChains : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(OpenTitleScene(world));
        world.StepSeconds(1.0f);
    }

    void Click(const std::string& path, float then = 0.3f) {
        ASSERT_TRUE(ClickUi(world, path)) << path;
        world.StepSeconds(then);
    }
    void OpenTheStore() {
        Click("3D Menus/Main/Store", 1.5f);
        ASSERT_TRUE(world.In([] { return Playerboard::i()->Visible(); }));
    }
    void Do(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step == "store")
                OpenTheStore();
            else
                Click(step, step == "Back Button" ? 1.5f : 0.3f);
        }
    }
    /// The tab's tile chosen and the item on it, with its lock and level.
    struct Choice {
        GameObject* tile = nullptr;
        bool locked = false;
        bool buyable = false;
    };
    static Choice Chosen() {
        Choice c;
        CharacterManager* catalogue = CharacterManager::i();
        const int level = LevelingScreen::i()->CurrentLevel();
        StoreScreen* tab = Playerboard::i()->activeScreen.get();
        if (auto* balls = dynamic_cast<BallsScreen*>(tab); balls && balls->selectedBall) {
            const BallItem* item = catalogue->BallForID(balls->selectedBall->ballNum);
            c = {balls->selectedBall->gameObject(), !catalogue->BallUnlocked(item->id), item->level <= level};
        } else if (auto* shoes = dynamic_cast<ShoesScreen*>(tab); shoes && shoes->selectedShoes) {
            const Shoes item = catalogue->ShoesForID(shoes->selectedShoes->shoeNum);
            c = {shoes->selectedShoes->gameObject(), !catalogue->ShoesUnlocked(item.id), item.level <= level};
        } else if (auto* teams = dynamic_cast<TeamsScreen*>(tab); teams && teams->selectedTeam) {
            const Team* item = catalogue->TeamForID(teams->selectedTeam->teamNum);
            c = {teams->selectedTeam->gameObject(), !catalogue->TeamUnlocked(item->id), item->level <= level};
        } else if (auto* dunks = dynamic_cast<DunkScreen*>(tab); dunks && dunks->selectedItem) {
            // The dunk chosen is the one the tab marks; a tile drawn with another dunk is not chosen.
            EXPECT_EQ(dunks->selectedItem->id, dunks->selectedDunkID) << "a dunk tile kept as chosen after a redraw";
            const Dunk* item = catalogue->DunkForID(dunks->selectedItem->id);
            c = {dunks->selectedItem->gameObject(), !catalogue->DunkUnlocked(item->id), item->level <= level};
        }
        EXPECT_TRUE(!c.tile || c.tile->activeInHierarchy()) << "a tile chosen that the page does not show";
        return c;
    }
    /// The tab's owned plate; the teams and dunks tabs have none.
    static UIButton* OwnedPlate() {
        StoreScreen* tab = Playerboard::i()->activeScreen.get();
        if (auto* balls = dynamic_cast<BallsScreen*>(tab)) return balls->defaultScreen.get();
        if (auto* shoes = dynamic_cast<ShoesScreen*>(tab)) return shoes->defaultScreen.get();
        return nullptr;
    }
    static UIButton* UnlockButton() {
        if (dynamic_cast<DunkScreen*>(Playerboard::i()->activeScreen.get())) return UnlockDunkScreen::i()->unlockButton.get();
        return UnlockScreen::i()->unlockButton.get();
    }
    /// The unlock button shows only with a locked item chosen that the player's level allows, and a
    /// press on it asks about that item; the owned plate only with an owned one, taking no press.
    void ExpectThePanelsNameTheChoice() {
        const Choice c = world.In(Chosen);
        UIButton* unlockButton = world.In(UnlockButton);
        const bool unlock = world.In([&] { return unlockButton->Visible(); });
        EXPECT_EQ(unlock, c.tile && c.locked && c.buyable) << "the unlock button";
        world.In([&] {
            UIButton* owned = OwnedPlate();
            if (!owned) return;
            EXPECT_EQ(owned->Visible(), c.tile && !c.locked) << "the owned plate";
            EXPECT_FALSE(owned->Visible() && owned->AcceptsInput()) << "the owned plate takes presses that do nothing";
        });
        if (!unlock) return;
        ASSERT_TRUE(ClickUi(world, world.In([&] { return unlockButton->gameObject(); })));
        world.StepSeconds(0.6f);
        Dialog* asked = world.In([] {
            DialogManager* dialogs = DialogManager::i();
            for (Dialog* d : {dialogs->oneButtonDialog.get(), dialogs->twoButtonDialog.get()})
                if (d && d->Visible()) return d;
            return static_cast<Dialog*>(nullptr);
        });
        ASSERT_NE(asked, nullptr) << "the unlock button did nothing";
        ASSERT_TRUE(ClickUi(world, world.In([&] {
            Transform* cancel = asked->transform()->Find("Panel/Cancel Button");
            return (cancel ? cancel : asked->transform()->Find("Panel/Button 1"))->gameObject();
        })));
        world.StepSeconds(0.6f);
    }
    /// Every tile the tab shows takes a tap: the tapped one becomes the choice.
    void ExpectEveryTileTakesATap() {
        const std::vector<GameObject*> tiles = world.In([] {
            std::vector<GameObject*> out;
            auto shown = [&out](const auto& tiles) {
                for (const auto& t : tiles)
                    if (t->gameObject()->activeInHierarchy()) out.push_back(t->gameObject());
            };
            StoreScreen* tab = Playerboard::i()->activeScreen.get();
            if (auto* balls = dynamic_cast<BallsScreen*>(tab)) shown(balls->ballsList);
            if (auto* shoes = dynamic_cast<ShoesScreen*>(tab)) shown(shoes->shoesList);
            if (auto* teams = dynamic_cast<TeamsScreen*>(tab)) shown(teams->teamList);
            if (auto* dunks = dynamic_cast<DunkScreen*>(tab)) shown(dunks->dunkList);
            return out;
        });
        ASSERT_FALSE(tiles.empty());
        for (GameObject* tile : tiles) {
            ASSERT_TRUE(ClickUi(world, tile));
            world.StepSeconds(0.3f);
            EXPECT_EQ(world.In(Chosen).tile, tile) << world.In([&] { return tile->name(); }) << " took no tap";
        }
        ExpectThePanelsNameTheChoice();
    }

    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
};

const std::string kNext = "Menus/Store/Subheader/Next Page", kPrevious = "Menus/Store/Subheader/Previous Page",
                  kNextTab = "Menus/Store/Header/Next Category", kPreviousTab = "Menus/Store/Header/Previous Category";

// The balls tab is two categories back from the teams; its second page holds fewer balls than nine.
TEST_F(StoreChains, AfterPagesTurnedTabsChangedAndTheStoreLeftTheTilesAndPanelsAct) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"the balls' second page and back", {"store", kPreviousTab, kPreviousTab, kNext, kPrevious}},
        {"the store left on the balls' second page, then opened again",
         {"store", kPreviousTab, kPreviousTab, kNext, "Back Button", "store", kPreviousTab, kPreviousTab}},
        {"a locked ball picked, then the page turned",
         {"store", kPreviousTab, kPreviousTab, "Menus/Store/Balls/Group/Tile 2", kNext}},
        {"a locked team viewed, then the shoes tab", {"store", "Menus/Store/Teams/Tile 8", kNextTab}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Do(c.steps);
        ExpectThePanelsNameTheChoice();
        if (std::string(c.what).find("shoes") != std::string::npos)
            world.In([] {
                FloatingShoe* chosen = static_cast<ShoesScreen*>(Playerboard::i()->shoesScreen.get())->selectedShoes.get();
                EXPECT_EQ(chosen ? chosen->shoeNum : -1, StoreManager::i()->CustomizeShoes()) << "the pair the stand wears is the one chosen";
            });
        ExpectEveryTileTakesATap();
        Click("Back Button", 1.5f);
        ASSERT_TRUE(world.In([] { return TitleManager::i()->state == MenuState::Main; }));
    }
}

// A profile that has won two rare teams has ten, two pages of them; a catalogue of more than nine dunks
// has two pages of those. A locked item chosen on the first page and the page turned leaves no tile
// chosen there, and then no panel offers an unlock.
TEST_F(StoreChains, AChoiceLeftOnAnotherPageLeavesNoUnlockPanel) {
    world.In([] {
        CharacterManager* catalogue = CharacterManager::i();
        catalogue->UnlockTeam(1100);
        catalogue->UnlockTeam(1101);
        const Dunk shipped = catalogue->dunks.back();
        for (int k = 1; k <= 5; ++k)
            catalogue->dunks.emplace_back(shipped.id + k, shipped.displayID + k, shipped.name, shipped.cost, 0, false,
                                          shipped.dunkMat);
    });
    struct Case {
        const char* what;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"a locked team chosen, then the page turned", {"store", "Menus/Store/Teams/Tile 8", kNext}},
        {"a locked dunk chosen, then the page turned",
         {"store", kPreviousTab, "Menus/Store/Dunks/Group/Tile 2", kNext}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Do(c.steps);
        ExpectThePanelsNameTheChoice();
        ExpectEveryTileTakesATap();
        Click("Back Button", 1.5f);
        ASSERT_TRUE(world.In([] { return TitleManager::i()->state == MenuState::Main; }));
    }
}

}  // namespace
}  // namespace cs::test
