/*
 * Steps a workshop player through its animation states and checks that the state, the controller's
 * parameters and the elapsed time agree. The fixture loads the scene, creates character 1000 and
 * runs one frame before a test begins. A test then sets a state or a parameter and steps the
 * world, because the controller enters, leaves and clears things only as time passes. Waits are
 * therefore part of each check: a short one looks inside a pose, a long one looks after it has
 * blended out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "foundation/PrefsSandbox.h"
#include "players/AnimationManager.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "players/PlayerAnimator.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

using State = PlayerAnimator::State;

class Animation : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests use player and anim
    // without checking them again.
    void SetUp() override {
        world = std::make_unique<TestWorld>(ContentDir());
        ASSERT_TRUE(world->Load("Player Workshop"));
        player = CharacterManager::i()->InstantiatePlayer(1000);
        ASSERT_TRUE(player);
        anim = player->playerAnimator.get();
        ASSERT_TRUE(anim && anim->animator);
        world->Step();
    }
    Animator& controller() { return *anim->animator; }

    // Declared before world, so the preferences sandbox outlives the world that runs inside it.
    PrefsSandbox sandbox;
    std::unique_ptr<TestWorld> world;
    Player* player = nullptr;
    PlayerAnimator* anim = nullptr;
};

TEST_F(Animation, ABlockAcceptsOnlyItsLanding) {
    anim->SetState(State::Blocking);
    // The refused change leaves the state alone and writes a log line; BlockLanding is the way out
    // of a block.
    anim->SetState(State::Shooting);
    EXPECT_EQ(anim->state, State::Blocking);
    EXPECT_TRUE(world->log().Contains("can't set state to Shooting, blocking"));
    anim->SetState(State::BlockLanding);
    EXPECT_EQ(anim->state, State::BlockLanding);
}

TEST_F(Animation, OneShotStatesAreEverythingButIdleCatchingAndTaunting) {
    // Walks the states by number, 0 to 14. A state added after 14 needs the bound raised, or it
    // goes unchecked.
    for (int s = 0; s <= 14; ++s) {
        const State st = static_cast<State>(s);
        const bool expected = st != State::Idle && st != State::Catching && st != State::Taunting;
        EXPECT_EQ(PlayerAnimator::IsOneShot(st), expected) << PlayerAnimator::StateName(st);
    }
}

TEST_F(Animation, ALandingFallsBackToIdleOnceTheBodyIsIdleAgain) {
    anim->SetState(State::Landing);
    // The base layer is idle and not blending: the first Step past 0.01 s in the state returns to Idle.
    world->Step(2);
    EXPECT_EQ(anim->state, State::Idle);

    // A catch waits for the arms layer to leave "Arms Layer.Catch" as well.
    anim->SetState(State::Catching);
    EXPECT_TRUE(controller().GetBool("Is Catching"));
    // Puts the arms on layer 2 into the catch pose. Three frames later it still holds the state;
    // two seconds later it has ended, and the state and "Is Catching" are both cleared.
    controller().Play("Arms Layer.Catch", 2);
    world->Step(3);
    EXPECT_EQ(anim->state, State::Catching);
    world->StepSeconds(2.0f);
    EXPECT_EQ(anim->state, State::Idle);
    EXPECT_FALSE(controller().GetBool("Is Catching"));
}

TEST_F(Animation, ATauntPlaysThroughTheArmsLayerAndClearsItself) {
    // With -1 the controller receives taunt 1. That number works as a request: it drops to 0 once
    // the pose is entered, while Taunting() stays true until the arms are done.
    anim->Taunt(-1);
    EXPECT_EQ(controller().GetInteger("Taunt"), 1);
    EXPECT_TRUE(anim->Taunting());
    world->StepSeconds(0.5f);
    EXPECT_EQ(controller().GetInteger("Taunt"), 0);  // the score-taunt state has been entered
    world->StepSeconds(4.0f);
    EXPECT_FALSE(anim->Taunting());
    EXPECT_EQ(anim->state, State::Idle);  // taunts change no state
}

TEST_F(Animation, AOneTimeIdlePoseReturnsToZeroWhenTheBodyHeadsBackToIdle) {
    anim->SetIdle(300);
    world->StepSeconds(0.5f);
    EXPECT_EQ(anim->Idle(), 300);
    EXPECT_TRUE(controller().GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Winner"));
    world->StepSeconds(4.0f);  // the winner pose plays out and blends back to idle
    EXPECT_EQ(anim->Idle(), 0);
}

TEST_F(Animation, EveryDunkLastsTheSameAndDrawsFromTheRightTable) {
    AnimationManager* am = AnimationManager::i();
    ASSERT_TRUE(am);
    // 123456 is no dunk in the table and still gets the common length.
    for (int id : {1000, 1004, 123456}) EXPECT_FLOAT_EQ(am->GetDunkLength(id), 1.422f);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(am->GetRandomDunkNum(true), 1000);  // only dunk 1000 is owned
    std::set<int> all;
    // Were the five ids equally likely, 200 draws would miss one of them with odds of about 2 in
    // 10^19.
    for (int i = 0; i < 200; ++i) all.insert(am->GetRandomDunkNum(false));
    EXPECT_EQ(all, (std::set<int>{1000, 1001, 1002, 1003, 1004}));
}

TEST_F(Animation, ADunkEntersItsNamedStateByNumber) {
    for (int id = 1000; id <= 1004; ++id) {
        // Each round starts from idle with a second to settle, so the pose checked below belongs
        // to this id and not to the dunk before.
        anim->SetState(State::Idle);
        world->StepSeconds(1.0f);
        // The number is set before the state, so the controller already knows which dunk to enter.
        controller().SetInteger("Dunk", id);
        player->dunkTime = 0.0f;  // the flight the player's own dunk would start
        anim->SetState(State::Dunking);
        world->StepSeconds(0.3f);
        const AnimatorStateInfo base = controller().GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(anim->IsDunkName(base)) << id;
        EXPECT_TRUE(base.IsName(std::string("Dunks.") + CharacterManager::i()->DunkForID(id)->name)) << id;
        EXPECT_FALSE(controller().GetBool("Is Shooting"));  // cleared once the dunk state is entered
        anim->FinishedDunking();
        world->StepSeconds(3.0f);
    }
}

}  // namespace
}  // namespace cs::test
