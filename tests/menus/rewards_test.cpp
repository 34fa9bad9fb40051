#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/PrefsSandbox.h"
#include "menus/CurrencyManager.h"
#include "menus/RewardScreen.h"
#include "menus/ScratchOffItem.h"
#include "menus/ScratchReward.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// The fixture window has three cards of 11 x 11 coating vertices, a continue button and coin
// rewards only (the catalogue is empty, so every draw is coins).
class Rewards : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(world.Load("MenusRewards"));
        GameObject::Create("Catalogue")->AddComponent<CharacterManager>();
        bank = GameObject::Create("Bank")->AddComponent<CurrencyManager>();
        camera = world.Find("UI Camera")->GetComponent<Camera>();
        screen = world.Find("Rewards")->GetComponent<RewardScreen>();
        for (int i = 0; i < 3; ++i)
            cards.push_back(world.Find("Rewards/Window/Card " + std::to_string(i))->GetComponent<ScratchOffItem>());
        world.Step();
    }

    Vector2 OnScreen(const Vector3& world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// Drags the pointer over the first count coating vertices of the card, one a frame, keeping
    /// the press held.
    void Scratch(ScratchOffItem* card, int count) {
        Transform* t = card->meshFilter->transform();
        for (int v = 0; v < count; ++v) {
            const Vector2 at = OnScreen(t->TransformPoint(card->vertices[v]));
            if (v == 0)
                Pointer::Press(at);
            else
                Pointer::Move(at);
            world.Step();
        }
    }
    void Lift() {
        Pointer::Release(OnScreen({0, 4, 0}));
        world.Step(2);
    }
    void Click(const char* path) {
        const Vector2 at = Pointer::On(camera, world.Find(path));
        Pointer::Press(at);
        world.Step(2);
        Pointer::Release(at);
        world.Step(2);
    }
    bool Greyed(ScratchOffItem* card) { return card->rend->material()->color().r < 0.9f; }
    int Shown(int card) { return screen->possibleRewards[card]->number; }

    PrefsSandbox sandbox;
    TestWorld world;
    Camera* camera = nullptr;
    RewardScreen* screen = nullptr;
    CurrencyManager* bank = nullptr;
    std::vector<ScratchOffItem*> cards;
};

// Every shipped reward, once set, faces the interface camera with every part it draws (the shoes
// lean back a little): a card scratched away shows it. Setting a reward turns it by a half turn.
TEST(ShippedRewards, EverySetRewardFacesTheCamera) {
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    Instantiate(ContentLibrary::Get().LoadTemplate("CharacterManager"));
    world.Step();
    for (const char* name : {"CoinReward", "CoinRewardHigh", "TeamReward", "DunkReward", "ShoeReward"}) {
        SCOPED_TRACE(name);
        GameObject* made = Instantiate(ContentLibrary::Get().LoadTemplate(name));
        ScratchReward* reward = made->GetComponent<ScratchReward>();
        ASSERT_NE(reward, nullptr);
        reward->Set(name[0] == 'C' ? 250 : 1001);
        std::vector<Renderer*> parts;
        made->GetComponentsInChildren(parts, true);
        for (Renderer* r : parts) {
            const Vector3 facing = r->transform()->forward();
            EXPECT_GT(facing.z, 0.95f) << r->gameObject()->name() << " is turned away (" << facing.x << ", "
                                        << facing.y << ", " << facing.z << ")";
            EXPECT_LT(std::fabs(r->transform()->position().z), 1.0f) << r->gameObject()->name() << " leaves the slot";
        }
    }
}

TEST_F(Rewards, AScratchedCardGrantsWhatItShowsOnceAndTheWindowClosesAfterTheCount) {
    RoutineHandle open = screen->Show();
    EXPECT_TRUE(screen->Visible());
    world.StepSeconds(1.3f);
    ASSERT_EQ(screen->possibleRewards.size(), 3u);
    const int prize = Shown(1);
    EXPECT_EQ(screen->possibleRewards[1]->text->text(), std::to_string(prize));

    Scratch(cards[1], 1);
    EXPECT_TRUE(Greyed(cards[0]) && Greyed(cards[2]));  // the first touch greys the others
    EXPECT_FALSE(Greyed(cards[1]));
    Scratch(cards[1], 121);
    Lift();
    EXPECT_TRUE(screen->hasScratched);
    EXPECT_TRUE(screen->continueButton->Visible());
    Scratch(cards[0], 121);  // greyed cards take no input
    Lift();
    EXPECT_FLOAT_EQ(cards[0]->ScratchedFraction(), 0.0f);

    world.StepSeconds(0.25f);
    Click("Rewards/Window/Continue");
    EXPECT_FALSE(cards[1]->rend->enabled());  // the coating is gone
    world.StepSeconds(1.7f);
    EXPECT_EQ(bank->Amount(), 500 + prize);
    EXPECT_TRUE(screen->Visible());  // the counter is still counting
    while (bank->CoinsAreUpdating()) world.Step();
    world.StepSeconds(1.4f);
    EXPECT_TRUE(screen->Visible());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(screen->Visible());
    EXPECT_TRUE(open.done());
    EXPECT_EQ(bank->Amount(), 500 + prize);
    EXPECT_TRUE(screen->possibleRewards.empty());
    EXPECT_EQ(world.Find("Rewards/Window/Slot 1")->transform()->children().size(), 0u);
}

TEST_F(Rewards, ACardCompletesOnlyPastThreeQuartersScratched) {
    struct Case {
        int vertices;  ///< of 121
        bool completes;
    };
    for (const Case c : {Case{90, false}, Case{91, true}}) {
        SCOPED_TRACE(c.vertices);
        screen->Show();
        world.StepSeconds(1.3f);
        Scratch(cards[2], c.vertices);
        Lift();
        EXPECT_EQ(screen->hasScratched, c.completes);
        screen->Hide();
        world.Step();
    }
}

// The coating's rim (its outer ring of 40 vertices) fades out at the card's edge: a card clear inside
// it shows its reward whole and counts, though only 81 of its 121 vertices are gone.
TEST_F(Rewards, ACardClearInsideItsRimCompletesWithItsRimLeft) {
    struct Case {
        int leftInside;  ///< vertices inside the rim left coated
        bool completes;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.leftInside);
        screen->Show();
        world.StepSeconds(1.3f);
        ScratchOffItem* card = cards[1];
        Transform* t = card->meshFilter->transform();
        int skipped = 0;
        bool pressed = false;
        for (const Vector3& v : card->vertices) {
            if (std::fabs(v.x) > 4.9f || std::fabs(v.z) > 4.9f) continue;  // the rim of the 10-unit plane
            if (skipped < c.leftInside && std::fabs(v.x) < 0.1f && std::fabs(v.z) < 0.1f) {
                ++skipped;
                continue;
            }
            const Vector2 at = OnScreen(t->TransformPoint(v));
            pressed ? Pointer::Move(at) : Pointer::Press(at);
            pressed = true;
            world.Step();
        }
        Lift();
        EXPECT_LT(card->ScratchedFraction(), 0.75f);
        EXPECT_EQ(screen->hasScratched, c.completes);
        EXPECT_EQ(screen->continueButton->Visible(), c.completes);
        screen->Hide();
        world.Step();
    }
}

TEST_F(Rewards, TouchesBeforeTheRewardsArePlacedAreIgnored) {
    screen->Show();
    world.StepSeconds(0.3f);  // the cards listen, the rewards come at 1.2 s
    Scratch(cards[0], 40);
    Lift();
    EXPECT_FALSE(screen->hasScratched);
    EXPECT_FALSE(Greyed(cards[1]));
    EXPECT_FLOAT_EQ(cards[0]->ScratchedFraction(), 0.0f);

    world.StepSeconds(0.5f);
    Scratch(cards[0], 121);
    Lift();
    EXPECT_TRUE(screen->hasScratched);
    EXPECT_EQ(screen->scratchReward.get(), screen->possibleRewards[0].get());
}

TEST_F(Rewards, EveryOpeningMakesTheCardsWholeAgain) {
    screen->Show();
    world.StepSeconds(1.3f);
    Scratch(cards[0], 121);
    Lift();
    screen->Hide();
    world.Step();
    screen->Show();
    world.StepSeconds(1.3f);
    for (ScratchOffItem* card : cards) {
        EXPECT_FLOAT_EQ(card->ScratchedFraction(), 0.0f);
        EXPECT_FALSE(Greyed(card));
    }
    EXPECT_FALSE(screen->hasScratched);
}

}  // namespace
}  // namespace cs::test
