/*
 * Tests small player parts one by one: the flag and name list, game pad button lookup, the finger
 * list, facial expression, and the two ways of walking a player to a target. The first three need
 * just a bare world and a component added to a new object. The rest share a fixture with a court
 * and one catalogue character, because they depend on an animator, a ball or the navigation mesh.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/PrefsSandbox.h"
#include "platform/render/RenderSettings.h"
#include "players/CharacterManager.h"
#include "players/FingerManager.h"
#include "players/NationalityManager.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "players/PlayerControlState.h"
#include "players/PlayerFace.h"
#include "players/XBoxController.h"
#include "simulation/BallManager.h"
#include "support/PlayerWorld.h"

namespace cs::test {
namespace {

TEST(Nationalities, FlagsSitOnASheetOfSixColumnsAndNamesStayInTheList) {
    TestWorld world;
    EXPECT_EQ(NationalityManager::instance(), nullptr);
    EXPECT_TRUE(world.log().Contains("Could not locate an NationalityManager object.  You have to have exactly one"));
    NationalityManager* n = GameObject::Create("Nations")->AddComponent<NationalityManager>();
    EXPECT_EQ(NationalityManager::instance(), n);
    struct Case {
        int num;
        // A cell is 85.33 wide and 73.14 high. Number 13 is column 13 % 6 = 1 and row 13 / 6 = 2,
        // which gives 85.33 and 146.29; 5 and 6 test the end of one row and the start of the next.
        Vector2 offset;
    } cases[] = {{5, {426.66668f, 0.0f}}, {6, {0.0f, 73.14286f}}, {13, {85.333336f, 146.28572f}}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(NationalityManager::FlagOffsetsForNum(c.num).x, c.offset.x) << c.num;
        EXPECT_FLOAT_EQ(NationalityManager::FlagOffsetsForNum(c.num).y, c.offset.y) << c.num;
    }
    EXPECT_EQ(n->NationalityCount(), 42);
    EXPECT_EQ(n->NationalityNameForNum(20), "?????");
    EXPECT_EQ(n->NationalityNameForNum(41), "Vietnam");
    // The 42 names have the indices 0 to 41, so 42 and -1 are just outside and must give an empty
    // string.
    EXPECT_EQ(n->NationalityNameForNum(42), "");
    EXPECT_EQ(n->NationalityNameForNum(-1), "");
}

TEST(GamePadNames, AnUnknownButtonLogsAndReadsAsUp) {
    TestWorld world;
    XBoxController* pad = GameObject::Create("Pad")->AddComponent<XBoxController>();
    EXPECT_EQ(XBoxController::main.get(), pad);
    EXPECT_FALSE(pad->GetButton("X"));
    EXPECT_TRUE(world.log().Contains("Didn't find XBox Controller Button named: X"));
    EXPECT_FALSE(pad->GetButtonDown("A"));
}

TEST(Fingers, TheListFollowsTouchesAndDropsEndedOnes) {
    TestWorld world;
    FingerManager* fm = GameObject::Create("Fingers")->AddComponent<FingerManager>();
    world.TouchDown(1, {10, 10});
    world.TouchDown(2, {20, 20});
    world.Step();
    world.TouchMove(1, {30, 10});
    world.Step();
    ASSERT_EQ(fm->fingers.size(), 2u);
    EXPECT_EQ(fm->fingers[0].position.x, 30.0f);
    // The move changes `position` but not `startPos`, which keeps the place where the finger came
    // down.
    EXPECT_EQ(fm->fingers[0].startPos.x, 10.0f);
    world.TouchUp(1, {30, 10});
    world.Step();
    ASSERT_EQ(fm->fingers.size(), 1u);
    // When finger 1 is lifted its entry goes and finger 2 moves to index 0, so an index does not
    // identify a finger across frames; fingerId does.
    EXPECT_EQ(fm->fingers[0].fingerId, 2);
}

class PlayerPieces : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<PlayerWorld>();
        ASSERT_TRUE(world->ok());
        player = CharacterManager::i()->InstantiatePlayer(1002);
        world->Step();
    }
    // Comes before the world so that it outlives it on destruction.
    PrefsSandbox sandbox;
    std::unique_ptr<PlayerWorld> world;
    Player* player = nullptr;
};

TEST_F(PlayerPieces, AFaceStaysStillAtLowQualityAndCyclesAboveIt) {
    const int saved = QualitySettings::GetQualityLevel();
    ASSERT_GT(saved, 1);
    // The low level is held while the second figure is created and for the whole 12 seconds. The
    // fixture's player was made earlier at the higher level, so he serves as the one whose face
    // does change.
    QualitySettings::SetQualityLevel(1);
    Player* still = CharacterManager::i()->InstantiatePlayer(1003);
    world->StepSeconds(12.0f);
    QualitySettings::SetQualityLevel(saved);
    EXPECT_EQ(still->playerAnimator->Face(), 0);
    PlayerFace* face = player->GetComponent<PlayerFace>();  // the catalogue's, cycling since the set-up
    ASSERT_TRUE(face);
    face->BeAngry();
    EXPECT_EQ(player->playerAnimator->Face(), 1);
    // BeAngry sets expression 1 at once, and it has to have worn off after 3.2 seconds.
    world->StepSeconds(3.2f);
    EXPECT_NE(player->playerAnimator->Face(), 1);
}

// The old target controller judges arrival at the ball first but walks to the point, else the object.
TEST_F(PlayerPieces, TheTargetControllerWalksToThePointBeforeTheBall) {
    PlayerControlState* control = player->gameObject()->AddComponent<PlayerControlState>();
    world->Step();
    control->SetControlState(PlayerControlState::ControlState::Locked);
    const Vector3 from = player->transform()->position();
    // The ball lies along -z and the point along +x, so the player's heading tells which of the
    // two he is walking to. An x above 0.95 means within about 18 degrees of the point's
    // direction.
    Ball* ball = BallManager::i()->CreateBall(from + Vector3{0, 0.5f, -10}, 1000);
    control->SetTarget(ball);
    control->SetTarget(nullptr, from + Vector3{10, 0, 0}, nullptr);
    for (int i = 0; i < 20; ++i) {
        control->MoveToTargets();
        world->Step();
    }
    // Each step turns the player to look along his way (he runs at whatever speed he has).
    const Vector3 heading = player->transform()->forward();
    EXPECT_GT(heading.x, 0.95f) << heading.x << " " << heading.z;
}

TEST_F(PlayerPieces, ANearTargetArrivesAtTheFirstStepAndASpeedSetBeforeATargetDoesNotLast) {
    PlayerAgent* agent = player->GetPlayerAgent();
    ASSERT_TRUE(agent);
    int arrivals = 0;
    player->SetMovementSpeed(3.0f);
    // The target is about 0.71 units away, near enough to count as reached on the first
    // MoveToTarget. Setting it also replaces the speed of 3 with the base speed.
    agent->SetTargetPos(player->transform()->position() + Vector3{0.5f, 0, 0.5f}, [&](Player*) { ++arrivals; });
    EXPECT_FLOAT_EQ(agent->Speed(), player->BaseSpeed());
    agent->MoveToTarget();
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(agent->HasTarget());
    world->Step(3);
    // Arrival cleared the target, so three more steps must not call the callback again.
    EXPECT_EQ(arrivals, 1);
}

TEST_F(PlayerPieces, ALockedPlayerWalksToItsSpotOverTheNavMeshAndIsFreedThere) {
    player->transform()->SetPosition({-10.0f, 0.001f, 0.0f});
    player->SetControlState(static_cast<int>(PlayerAgent::MovementType::Locked));
    bool arrived = false;
    // The callback runs during the steps below and writes to a local variable, which therefore has
    // to outlive the walk. It also frees the player, which the last check relies on.
    player->SetTarget(nullptr, {10.0f, 0.0f, 5.0f}, [&](Player* p) {
        arrived = true;
        p->SetControlState(static_cast<int>(PlayerAgent::MovementType::Free));
    });
    // The way is about 20.6 units long, so the player has to average more than 5 units a second to
    // arrive in time.
    world->StepSeconds(4.0f);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(player->transform()->position().x, 10.0f, 1.0f);
    EXPECT_FALSE(player->GetPlayerAgent()->Locked());
}

}  // namespace
}  // namespace cs::test
