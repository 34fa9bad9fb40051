// The store's tiles drawn on a real GL picture (under Xvfb): each tab's tiles show their item's art
// in the item's own colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/BallsScreen.h"
#include "menus/DunkScreen.h"
#include "menus/FloatingBall.h"
#include "menus/FloatingItem.h"
#include "menus/FloatingShoe.h"
#include "menus/FloatingTeam.h"
#include "menus/Playerboard.h"
#include "menus/ShoesScreen.h"
#include "menus/StoreManager.h"
#include "menus/TeamsScreen.h"
#include "menus/TitleManager.h"
#include "platform/content/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "players/CharacterManager.h"
#include "simulation/Ball.h"
#include "support/GlWindow.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "support/UiClick.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"

namespace cs::test {
namespace {

const Color32 kButton{242, 160, 7, 255};  // the menus' button colour
constexpr int kRedBall = 1001;

class StoreArt : public ::testing::Test {
public:
    void SetUp() override {
        std::string error;
        if (!OpenGlWindow(world, 1280, 720, error)) {
            if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
            FAIL() << error;
        }
    }

    /// Opens the store from the title's main menu.
    void OpenStore() {
        world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
        ASSERT_TRUE(world.Load("Start"));
        world.StepSeconds(6.1f);  // the logo, then the title's launch
        LaunchPastTitlePan(world);
        world.StepSeconds(0.2f);
        ASSERT_TRUE(world.In([] { return TitleManager::i() && TitleManager::i()->state == MenuState::Main; }));
        Click(world.Find("3D Menus/Main/Store"));
        world.StepSeconds(1.5f);
        ASSERT_TRUE(world.In([] { return Playerboard::i() && Playerboard::i()->Visible(); }));
    }
    void Click(GameObject* go) { ASSERT_TRUE(ClickUi(world, go)); }

    /// A picture of the next frame (kept in the temporary folder as store-NAME.png).
    std::shared_ptr<Texture2D> Picture(const std::string& name) {
        const std::string path = (std::filesystem::temp_directory_path() / ("store-" + name + ".png")).string();
        auto img = TakePicture(world, path);
        EXPECT_NE(img, nullptr) << path;
        return img;
    }

    /// The share of the pixels under the unit quad of t that lie within tolerance of colour.
    static double ShareNear(const Texture2D& img, Transform* t, Color32 colour, int tolerance) {
        Camera* camera = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
        const Vector3 a = camera->WorldToScreenPoint(t->TransformPoint({-0.5f, -0.5f, 0}));
        const Vector3 b = camera->WorldToScreenPoint(t->TransformPoint({0.5f, 0.5f, 0}));
        int near = 0, all = 0;
        for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
            for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x) {
                if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
                const Color32 p = img.GetPixel32(x, y);
                ++all;
                near += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) <= tolerance;
            }
        return all ? near / static_cast<double>(all) : 0.0;
    }

    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
};

TEST_F(StoreArt, TeamLogosShoesDunkIconsAndBallsShowInTheirItemsColoursOnTheirCards) {
    OpenStore();
    auto teams = Picture("teams");
    ASSERT_TRUE(teams);
    world.In([&] {
        // The selected team's tile is drawn at full colour: its logo is mostly the team's colour.
        FloatingTeam* tile = static_cast<TeamsScreen*>(Playerboard::i()->teamsScreen.get())->selectedTeam.get();
        ASSERT_NE(tile, nullptr);
        const Team* team = CharacterManager::i()->TeamForID(tile->teamNum);
        ASSERT_TRUE(team && team->logoTex);
        EXPECT_GT(ShareNear(*teams, tile->logoTransform.get(), Color32::From(team->color), 60), 0.3) << team->name;
        // The category arrows at the header plate's ends are drawn over the plate, not under it.
        EXPECT_GT(ShareNear(*teams, GameObject::Find("Menus/Store/Header/Next Category")->transform(), kButton, 40), 0.5);
    });
    // A locked team's unlock button, with too few coins, opens a notice whose button shows over its plate.
    Click(world.In([] { return GameObject::Find("Menus/Store/Teams/Tile 2"); }));
    world.StepSeconds(0.3f);
    Click(world.In([] { return GameObject::Find("Menus/Store/Unlock Panel/Unlock Button"); }));
    world.StepSeconds(0.6f);
    auto dialog = Picture("dialog");
    ASSERT_TRUE(dialog);
    world.In([&] {
        Dialog* shown = DialogManager::i()->oneButtonDialog.get();
        ASSERT_TRUE(shown && shown->Visible());
        EXPECT_GT(ShareNear(*dialog, shown->transform()->Find("Panel/Button 1"), kButton, 40), 0.5);
        EXPECT_GT(ShareNear(*dialog, GameObject::Find("Menus/Store/Unlock Panel/Unlock Button")->transform(), kButton, 40),
                  0.5) << "the unlock button keeps its colour once shown";
        shown->Close();
    });
    world.StepSeconds(0.6f);

    world.In([] { Playerboard::i()->ShowRosterUI(RosterState::Shoes); });
    world.StepSeconds(0.3f);
    auto shoes = Picture("shoes");
    ASSERT_TRUE(shoes);
    world.In([&] {
        // A pair not being tried on stands still; its silhouette carries the colour of its own texture.
        for (const Ref<FloatingShoe>& tile : static_cast<ShoesScreen*>(Playerboard::i()->shoesScreen.get())->shoesList) {
            if (!tile->gameObject()->activeSelf() || tile->shoeNum == StoreManager::i()->CustomizeShoes()) continue;
            std::string error;
            auto tex = Assets::Load<Texture2D>("textures/Shoes/" + std::to_string(tile->shoeNum) + ".png", error);
            ASSERT_TRUE(tex) << error;
            const Color32 upper = tex->GetPixel32(0, tex->height() - 1);
            Transform* shoe = tile->shoesTransform->Find("Shoe");
            EXPECT_GT(ShareNear(*shoes, shoe, upper, 60), 0.08) << tile->shoeNum;
        }
    });

    world.In([] { Playerboard::i()->ShowRosterUI(RosterState::Dunks); });
    world.StepSeconds(0.3f);
    auto dunks = Picture("dunks");
    ASSERT_TRUE(dunks);
    world.In([&] {
        // The first dunk is selected: its icon's orange rim and white backboard show at full colour.
        FloatingItem* tile = static_cast<DunkScreen*>(Playerboard::i()->dunkScreen.get())->selectedItem.get();
        ASSERT_NE(tile, nullptr);
        EXPECT_GT(ShareNear(*dunks, tile->logoTransform.get(), {240, 110, 40, 255}, 90), 0.01);
        EXPECT_GT(ShareNear(*dunks, tile->logoTransform.get(), {235, 240, 248, 255}, 60), 0.02);
    });

    world.In([] { Playerboard::i()->ShowRosterUI(RosterState::Balls); });
    world.StepSeconds(0.3f);
    auto balls = Picture("balls");
    ASSERT_TRUE(balls);
    world.In([&] {
        // Each ball sits on its own card, the card still showing around it.
        for (const Ref<FloatingBall>& tile : static_cast<BallsScreen*>(Playerboard::i()->ballsScreen.get())->ballsList) {
            if (!tile->gameObject()->activeSelf() || !tile->ball) continue;
            Transform* card = tile->transform()->Find("Face");
            const Color colour = tile->ball->mainRenderer->sharedMaterial()->color();
            EXPECT_GT(ShareNear(*balls, card, Color32::From(colour), 90), 0.08) << tile->ballNum;
            EXPECT_GT(ShareNear(*balls, card, {41, 57, 84, 255}, 45), 0.15) << tile->ballNum;
        }
    });
}

// The shoes being tried on and the ball picked (the red one: a press once turned it white) turn in
// their tiles about the upright axis: at every angle of a turn the tile shows the item in its own colour.
TEST_F(StoreArt, TheTurningShoeAndBallShowWholeFromEveryAngleOfTheirTurn) {
    OpenStore();
    struct Tab {
        RosterState state;
        const char* name;
        float turnSeconds;
    };
    for (const Tab tab : {Tab{RosterState::Shoes, "shoes", 6.0f}, Tab{RosterState::Balls, "balls", 3.6f}}) {
        SCOPED_TRACE(tab.name);
        world.In([&] { Playerboard::i()->ShowRosterUI(tab.state); });
        world.StepSeconds(0.3f);
        Transform* card = nullptr;
        Color32 colour{};
        world.In([&] {
            if (tab.state == RosterState::Shoes) {
                FloatingShoe* tile = static_cast<ShoesScreen*>(Playerboard::i()->shoesScreen.get())->selectedShoes.get();
                ASSERT_NE(tile, nullptr);
                std::string error;
                auto tex = Assets::Load<Texture2D>("textures/Shoes/" + std::to_string(tile->shoeNum) + ".png", error);
                ASSERT_TRUE(tex) << error;
                colour = tex->GetPixel32(0, tex->height() - 1);
                card = tile->transform();
                return;
            }
            for (const Ref<FloatingBall>& tile : static_cast<BallsScreen*>(Playerboard::i()->ballsScreen.get())->ballsList)
                if (tile && tile->ballNum == kRedBall && tile->ball) {
                    colour = Color32::From(tile->ball->mainRenderer->sharedMaterial()->color());
                    card = tile->transform()->Find("Face");
                }
        });
        ASSERT_NE(card, nullptr);
        if (tab.state == RosterState::Balls) {
            Click(card->parent()->gameObject());
            world.StepSeconds(0.3f);
            ASSERT_EQ(world.In([] { return static_cast<BallsScreen*>(Playerboard::i()->ballsScreen.get())->selectedBall->ballNum; }),
                      kRedBall);
        }
        for (int k = 0; k < 12; ++k) {
            if (k == 4) {  // its back to us: the gallery's pictures
                EXPECT_TRUE(GalleryPictures(world, std::string("store-") + tab.name + "-turned"));
            }
            auto img = Picture(std::string("turning-") + tab.name + "-" + std::to_string(k));
            ASSERT_TRUE(img);
            world.In([&] { EXPECT_GT(ShareNear(*img, card, colour, 60), 0.05) << "at about " << k * 30 << " degrees"; });
            world.StepSeconds(tab.turnSeconds / 12.0f);
        }
    }
}

}  // namespace
}  // namespace cs::test
