/*
 * Drives the swipe joystick through one jump shot with simulated touches: a finger lands, flicks
 * up to start the jump, is held for a fixed number of frames and is lifted to release the ball.
 * The joystick, its knob and the UI camera are built by hand, and the outcome is read from the
 * player, the rating text and the score event.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/PrefsSandbox.h"
#include "modes/GameState.h"
#include "players/Joystick2.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "platform/render/Camera.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"
#include "platform/render/TextMesh.h"
#include "support/PlayerWorld.h"
#include "ui/ShootingUI.h"

namespace cs::test {
namespace {

TEST(SwipeRing, AnUpwardFlickShootsAndLiftingOnTimeScoresWhileASecondFingerNeverEngages) {
    PrefsSandbox sandbox;
    PlayerWorld world;
    ASSERT_TRUE(world.ok());
    Instantiate(ContentLibrary::Get().LoadTemplate("HUD"));
    GameObject* camObject = GameObject::Create("UI Camera");
    camObject->SetTag("UICamera");
    camObject->transform()->SetPosition({0, 0, -10});
    Camera* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    // A half-height of 1 makes the 720 pixels of screen height span 2 units, so 100 pixels are 100
    // * 2 / 720 = 0.28 units.
    cam->orthographicSize = 1.0f;
    GameObject* ring = GameObject::Create("Ring");
    GameObject* knob = GameObject::Create("Knob");
    knob->transform()->SetParent(ring->transform(), false);
    Joystick2* j = ring->AddComponent<Joystick2>();
    j->stick = knob->transform();
    GameState* gs = GameState::i();
    gs->GameType = GameType::Practice;
    PlayerManager::i()->NewGame();
    CourtManager::i()->SetGameOn(true);
    Player* p = gs->MainPlayer().get();
    p->transform()->SetPosition({34.0f, 0.001f, 4.0f});
    p->FaceTargetBasket();
    world.Step();
    Ball* b = BallManager::i()->CreateBall(p->transform()->position() + Vector3{0, 3, 0}, 1000);
    b->Follow(p);
    j->Show();
    world.Step(2);
    int scored = 0;
    Subscription s(CourtManager::scoreEvent, [&](Player*, Ball*, int, ShotType) { ++scored; });

    world.TouchDown(1, {1000.0f, 200.0f});
    world.Step();
    EXPECT_EQ(j->engagedFingerID, 1);
    world.TouchDown(2, {1100.0f, 100.0f});
    world.Step();
    EXPECT_EQ(j->engagedFingerID, 1);
    // The second finger is gone before the first one moves, so the flick can only come from finger
    // 1.
    world.TouchUp(2, {1100.0f, 100.0f});
    world.TouchMove(1, {1000.0f, 300.0f});  // 0.28 units up
    world.Step();
    EXPECT_TRUE(p->IsJumpShooting());
    // With the step after the flick, these make 48 frames of holding. The rating below depends on
    // that count, so a step added in between shifts the release.
    world.Step(47);
    world.TouchUp(1, {1000.0f, 300.0f});
    world.Step();
    EXPECT_FALSE(p->IsJumpShooting());
    ShootingUI* rating = ShootingUI::i();
    ASSERT_NE(rating, nullptr);
    EXPECT_TRUE(rating->Visible());
    EXPECT_EQ(rating->bodyText->text(), "Perfect!") << "practice rates the release";
    world.StepSeconds(4.0f);
    EXPECT_EQ(scored, 1);
}

}  // namespace
}  // namespace cs::test
