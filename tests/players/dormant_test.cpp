// Player pieces no shipped scene carries, run on the real court with the game's own players: the
// small figure components, the accessory host, the test dunk and the alley-oop, and the bots' helpers.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/PrefsSandbox.h"
#include "modes/GameState.h"
#include "platform/anim/Animator.h"
#include "platform/content/Register.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "players/AccessoryManager.h"
#include "players/BackgroundPlayer.h"
#include "players/CharacterManager.h"
#include "players/FreeThrowBot.h"
#include "players/NormalBotAI.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"
#include "players/PlayerDescriptor.h"
#include "players/PlayerName.h"
#include "players/PlayerRing.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "support/PlayerWorld.h"

namespace cs::test {

/// Gives the gaze its full weight in every IK pass, without a clamp.
class FullGaze : public Behaviour {
    CS_COMPONENT(FullGaze, Behaviour)
public:
    // Looks for the animator on its own object, so the probe has to be added to the object that
    // carries the Animator, not to the player's root. Without one the pass does nothing.
    void OnAnimatorIK(int) override {
        if (Animator* a = GetComponent<Animator>()) a->SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    }
};
CS_REGISTER_COMPONENT(FullGaze)

namespace {

// Builds a court world with one character, 1002, entered in the game state as the main player.
// Tests that need a second figure create it themselves.
class DormantPieces : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<PlayerWorld>();
        ASSERT_TRUE(world->ok());
        player = CharacterManager::i()->InstantiatePlayer(1002);
        GameState::i()->AddPlayer(player, true);
        world->Step();
    }
    // Owns the world in which the players live; the raw pointers taken from it are not deleted by
    // the tests.
    std::unique_ptr<PlayerWorld> world;
    Player* player = nullptr;
};

TEST_F(DormantPieces, TheRingKeepsToTheFloorTheNameLabelStartsHiddenAndACopiedDescriptorKeepsItsFields) {
    GameObject* ring = GameObject::Create("Ring");
    ring->transform()->SetParent(player->transform());
    // The ring starts three units up and under a parent, so the height of 0.01 after one step has
    // to come from the component itself, while x still follows the player.
    ring->transform()->SetLocalPosition({0, 3, 0});
    ring->AddComponent<PlayerRing>()->SetPower(5.0f);
    world->Step();
    EXPECT_FLOAT_EQ(ring->transform()->position().y, 0.01f);
    EXPECT_FLOAT_EQ(ring->transform()->position().x, player->transform()->position().x);

    GameObject* label = GameObject::Create("Label");
    label->AddComponent<MeshRenderer>();
    TextMesh* text = label->AddComponent<TextMesh>();
    GameObject* named = GameObject::Create("Named");
    // The object stays inactive while its label is assigned, so the component first wakes with
    // `text` already set. The label must be hidden as soon as the object is activated, without a
    // step.
    named->SetActive(false);
    PlayerName* name = named->AddComponent<PlayerName>();
    name->text = text;
    named->SetActive(true);
    EXPECT_FALSE(label->GetComponent<Renderer>()->enabled());

    // The descriptor is content only: a copy of the figure points at its own ball node.
    GameObject* figure = GameObject::Create("Figure");
    GameObject* ball = GameObject::Create("Ball Node");
    ball->transform()->SetParent(figure->transform());
    MeshRenderer* ballRenderer = ball->AddComponent<MeshRenderer>();
    PlayerDescriptor* d = figure->AddComponent<PlayerDescriptor>();
    d->ballTransform = ball->transform();
    d->ballRenderer = ballRenderer;
    // Copying the figure has to redirect references that point inside it. Had the fields kept the
    // old addresses, the copy's ballTransform would still have the original figure as its parent.
    GameObject* copy = Instantiate(figure);
    PlayerDescriptor* copied = copy->GetComponent<PlayerDescriptor>();
    ASSERT_TRUE(copied);
    ASSERT_TRUE(copied->ballTransform);
    EXPECT_EQ(copied->ballTransform->parent(), copy->transform()) << "the copy's own ball node";
    EXPECT_EQ(copied->ballRenderer->gameObject(), copied->ballTransform->gameObject());
}

TEST_F(DormantPieces, ABackgroundFigureIsGreyedAndStillAndGoesAtLowQuality) {
    // The first case runs at the level found here and expects the figure to stay, which needs a
    // level above 1. The other two cases, 1 and 0, expect it to go.
    const int saved = QualitySettings::GetQualityLevel();
    ASSERT_GT(saved, 1);
    struct Case {
        int quality;
        bool stays;
    } cases[] = {{saved, true}, {1, false}, {0, false}};
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.quality);
        Player* figure = CharacterManager::i()->InstantiatePlayer(1003);
        BackgroundPlayer* bg = figure->gameObject()->AddComponent<BackgroundPlayer>();
        // The link to the player, the disabled Player component and the grey tint are checked
        // straight after AddComponent, so they may not wait for a later frame.
        EXPECT_EQ(bg->player.get(), figure);
        EXPECT_FALSE(figure->enabled());
        const Color tint = figure->mainRenderer->material()->color();
        EXPECT_FLOAT_EQ(tint.r, 0.35f);
        EXPECT_FLOAT_EQ(tint.g, 0.35f);
        EXPECT_FLOAT_EQ(tint.b, 0.35f);
        // The figure may be destroyed during the next steps, so its survival is read from this
        // reference and not from the raw pointer.
        Ref<GameObject> go = figure->gameObject();
        world->Step(2);
        QualitySettings::SetQualityLevel(saved);
        EXPECT_EQ(static_cast<bool>(go), c.stays) << "quality " << c.quality;
        // For a figure that has gone, `figure` no longer points at a live object, so the checks
        // below must be skipped.
        if (!c.stays) continue;
        EXPECT_EQ(figure->playerAnimator->idle, 101);
        EXPECT_FALSE(figure->characterController->enabled());
    }
}

// The watcher only aims the gaze; a full look weight from this probe (after the player's own IK
// pass) shows where it is aimed.
TEST_F(DormantPieces, AFreeThrowWatcherLooksAtTheMainPlayersHead) {
    Player* watcher = CharacterManager::i()->InstantiatePlayer(1004);
    // The watcher faces +z while the main player stands at an offset of (-15, -7) in x and z,
    // about 115 degrees round to the side and behind. A head that merely kept its rest pose would
    // miss the 5 degree limit by far.
    watcher->transform()->SetPosition({10, 0.001f, 10});
    watcher->transform()->SetRotation(Quaternion::Euler(0, 0, 0));
    FreeThrowBot* bot = watcher->gameObject()->AddComponent<FreeThrowBot>();
    EXPECT_EQ(bot->player.get(), watcher);
    EXPECT_EQ(bot->animator.get(), watcher->animator.get());
    watcher->animator->gameObject()->AddComponent<FullGaze>();
    player->transform()->SetPosition({-5, 0.001f, 3});
    world->Step(3);
    Transform* head = watcher->animator->GetBoneTransform(HumanBodyBones::Head);
    ASSERT_TRUE(head);
    const float off = Vector3::Angle(head->forward(), player->HeadPosition() - head->position());
    EXPECT_LT(off, 5.0f) << "the head turns to the main player's head";
}

TEST_F(DormantPieces, TheAccessoryHostIsFoundOnceAndForgottenWhenDisabled) {
    // Empties the log so that the message checked below can only come from the lookup that
    // follows, made while no host has been created.
    world->log().Clear();
    EXPECT_EQ(AccessoryManager::instance(), nullptr);
    EXPECT_TRUE(world->log().Contains(
        "Could not locate an AccessoryManager object.  You have to have exactly one AccessoryManager in the scene."));
    AccessoryManager* m = GameObject::Create("Accessories")->AddComponent<AccessoryManager>();
    EXPECT_EQ(AccessoryManager::instance(), m);
    m->SetEnabled(false);
    // Reads the cached reference directly, because instance() might search again and so hide
    // whether disabling had cleared it. Once enabled again, the same component is found.
    EXPECT_EQ(AccessoryManager::cached.get(), nullptr);
    m->SetEnabled(true);
    EXPECT_EQ(AccessoryManager::instance(), m);
}

// The test dunk hands an empty-handed player a ball from the pool and dunks it, made or missed by
// an even draw; a player already holding a ball dunks that one.
TEST_F(DormantPieces, TheTestDunkDunksAPoolBallOrTheOneHeld) {
    // The player is set on the court facing the basket with empty hands, which is the case where
    // the dunk must supply a ball. That ball is recognised by its id, 1000.
    player->transform()->SetPosition({30, 0.001f, 0});
    player->FaceTargetBasket();
    ASSERT_FALSE(player->HoldsBall());
    player->TestDunk();
    world->Step();
    ASSERT_TRUE(player->HoldsBall());
    EXPECT_EQ(player->holdingBall->id, 1000);
    EXPECT_TRUE(player->IsDunking());

    Player* other = CharacterManager::i()->InstantiatePlayer(1003);
    other->transform()->SetPosition({30, 0.001f, 10});
    world->Step();
    // This ball gets the id 1001 and is made to follow the second player. He has to hold it before
    // TestDunk is called, or the test would repeat the empty-handed case.
    Ball* own = BallManager::i()->CreateBall(other->transform()->position() + Vector3{0, 3, 0}, 1001);
    own->Follow(other);
    world->Step(2);
    ASSERT_EQ(other->holdingBall.get(), own);
    other->TestDunk();
    world->Step();
    // Comparing the pointer shows that the held ball was kept; checking only that he holds some
    // ball would also pass if it had been swapped for one from the pool.
    EXPECT_EQ(other->holdingBall.get(), own) << "no second ball";
    EXPECT_TRUE(other->IsDunking());
}

TEST_F(DormantPieces, AnAlleyOopNeedsATeammateAndFliesAtSlowAnimation) {
    player->transform()->SetPosition({30, 0.001f, 0});
    EXPECT_FALSE(player->CanAlleyOop());
    // The call is made even though CanAlleyOop has just said no, so AlleyOop must do its own check
    // and leave the state at Idle.
    player->AlleyOop(true);
    world->Step();
    EXPECT_EQ(player->GetState(), Player::State::Idle) << "no teammate, no alley-oop";

    Player* mate = CharacterManager::i()->InstantiatePlayer(1003);
    // The teammate is the only thing that changes between the refused attempt and the accepted
    // one. The step gives the new figure a frame before the question is asked again.
    player->teammate = mate;
    world->Step();
    ASSERT_TRUE(player->CanAlleyOop());
    player->AlleyOop(false);
    world->Step();
    EXPECT_EQ(player->GetState(), Player::State::AlleyOoping);
    // The start of the move is seen in three places: the player's state, an animator slowed to
    // 0.3, and a dunk number of 1000 or more.
    EXPECT_FLOAT_EQ(player->animator->speed(), 0.3f);
    EXPECT_GE(player->animator->GetInteger("Dunk"), 1000);
}

TEST_F(DormantPieces, TheBotsHelpersIdleScalePressureAndLeadTheBall) {
    NormalBotAI* ai = player->gameObject()->AddComponent<NormalBotAI>();
    ai->BeIdle(1.5f);
    EXPECT_FLOAT_EQ(ai->delayTime, 1.5f);
    using P = NormalBotAI::Pressure;
    EXPECT_FLOAT_EQ(ai->MultiplierForPressure(P::Medium), 1.0f);
    EXPECT_FLOAT_EQ(ai->MultiplierForPressure(P::High), 1.0f);
    // Without pressure the multiplier may lie anywhere from 0.55 to 0.65, so the bounds are tested
    // over twenty calls instead of one exact value.
    for (int i = 0; i < 20; ++i) {
        const float m = ai->MultiplierForPressure(P::None);
        EXPECT_GE(m, 0.55f);
        EXPECT_LE(m, 0.65f);
    }
    Ball* ball = BallManager::i()->CreateBall({4, 6, -2}, 1000);
    world->Step();
    ball->rigidbody()->SetVelocity({10, -3, 20});
    // The position is read after the velocity is set and with no step in between, so it is the
    // same one that BallTargetPos starts from.
    const Vector3 at = ball->transform()->position();
    const Vector3 lead = ai->BallTargetPos(ball);
    // The lead is a tenth of a second of travel: 10 * 0.1 = 1 in x and 20 * 0.1 = 2 in z. Height
    // is left unchecked, and a null ball gives the zero vector.
    EXPECT_NEAR(lead.x, at.x + 1.0f, 1e-3f);
    EXPECT_NEAR(lead.z, at.z + 2.0f, 1e-3f);
    EXPECT_EQ(ai->BallTargetPos(nullptr), Vector3::zero());
}

}  // namespace
}  // namespace cs::test
