/*
 * Loads the PhysicsCourt scene and checks that its physics settings reach the engine and that
 * balls instantiated from a template keep their body, material and child trigger. The last part
 * shoots one of those balls through the score trigger and reads the callback from a recorder.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/content/ContentLibrary.h"

namespace cs::test {
namespace {

TEST(PhysicsContent, SettingsApplyAndTemplateBallsKeepTheirFieldsWhenInstantiated) {
    TestWorld world;
    ASSERT_TRUE(world.Load("PhysicsCourt"));
    EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
    EXPECT_EQ(Physics::solverIterationCount(), 3);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));

    GameObject* tmpl = ContentLibrary::Get().FindTemplate("PhysicsBall");
    ASSERT_NE(tmpl, nullptr);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 3; ++i) balls.push_back(Instantiate(tmpl, {i * 3.0f, 2, 5}, Quaternion::identity()));
    auto* rb = balls[0]->GetComponent<Rigidbody>();
    EXPECT_FALSE(rb->useGravity());
    EXPECT_FLOAT_EQ(rb->mass(), 0.6f);
    EXPECT_FLOAT_EQ(balls[0]->GetComponent<SphereCollider>()->material().bounciness, 0.6f);
    auto* trigger = balls[1]->transform()->Find("Ball Trigger")->gameObject()->GetComponent<SphereCollider>();
    EXPECT_TRUE(trigger->isTrigger());
    // The trigger sits on a child object without being a body of its own: it belongs to the parent
    // ball's Rigidbody.
    EXPECT_EQ(trigger->attachedRigidbody(), balls[1]->GetComponent<Rigidbody>());
    // No engine gravity on the template's bodies: they stay where they were put.
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(balls[2]->transform()->position().y, 2.0f);
    // A ball shot through the score trigger reports it.
    auto* rec = balls[0]->AddComponent<ContactRecorder>();
    balls[0]->transform()->SetPosition({0, 5, 0});
    // With gravity off, 10 units a second for half a second carries the ball from y = 5 to about
    // 0.
    rb->SetVelocity({0, -10, 0});
    world.StepSeconds(0.5f);
    ASSERT_FALSE(rec->events.empty());
    EXPECT_EQ(rec->events.front(), "TriggerEnter:Score Trigger");
}

}  // namespace
}  // namespace cs::test
