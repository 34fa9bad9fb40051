/*
 * Drives an on-screen stick and a button with simulated touches and checks what comes out of them.
 * The fixture loads a fresh rig for each test; the test then places, moves and lifts numbered
 * fingers in screen pixels and steps the world so that the controls take the touches up. The stick
 * is read directly through its input and knob position, while the button is judged by the messages
 * that a probe on its parent object counts. Because fingers carry ids, one can steer while another
 * presses.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "platform/content/Register.h"
#include "players/Joystick.h"
#include "support/TestWorld.h"
#include "ui/UIControllerButton.h"

namespace cs {

/// Counts the button messages that reach the controller object.
class ButtonProbe : public Behaviour {
    CS_COMPONENT(ButtonProbe, Behaviour)
public:
    // Binds the message names to the two counters. The names must match the ones the button sends,
    // or the counts stay at zero.
    static void Messages(MessageMap<ButtonProbe>& m) {
        m.On<&ButtonProbe::Down>("OnPlayerPass").On<&ButtonProbe::Up>("OnPlayerPassUp");
    }
    void Down() { ++downs; }
    void Up() { ++ups; }
    int downs = 0, ups = 0;
};
CS_REGISTER_COMPONENT(ButtonProbe)

namespace test {
namespace {

// Screen points (pixels from the lower left of 1280 x 720) of the rig's parts.
constexpr Vector2 kStickCentre{192.0f, 158.4f};
constexpr Vector2 kLeftButton{947.2f, 115.2f};

class Controls : public ::testing::Test {
protected:
    // The rig must be loaded before anything can be looked up in it, and the last step lets the
    // shown and enabled controls settle before a test sends its first touch.
    void SetUp() override {
        world = std::make_unique<TestWorld>();
        ASSERT_TRUE(world->Load("ControlsRig"));
        stick = Joystick::i();
        button = world->Find("Controller Camera/Controller/Left Button")->GetComponent<UIControllerButton>();
        probe = world->Find("Controller Camera/Controller")->GetComponent<ButtonProbe>();
        ASSERT_TRUE(stick && button && probe);
        stick->Show();
        button->Show();
        button->Enable();
        world->Step();
    }

    // Declared before the world, so it is destroyed after it and still covers preferences while
    // the world is torn down.
    PrefsSandbox sandbox;
    std::unique_ptr<TestWorld> world;
    Joystick* stick = nullptr;
    UIControllerButton* button = nullptr;
    ButtonProbe* probe = nullptr;
};

TEST_F(Controls, AFingerOnTheStickSteersPerAxisAndLettingGoZeroesTheInput) {
    world->TouchDown(1, kStickCentre);
    world->Step();
    world->TouchMove(1, kStickCentre + Vector2{100.0f, 20.0f});  // 0.28 and 0.056 units right and up
    world->Step();
    // 100 px is 100 / 360 = 0.28 units, beyond the 0.15 reach, so x is capped at 1. The 20 px
    // upward give 0.056 / 0.15 = 0.37, which shows that y is scaled by itself and not shrunk along
    // with x.
    EXPECT_FLOAT_EQ(stick->GetInput().x, 1.0f);
    EXPECT_NEAR(stick->GetInput().y, (20.0f / 360.0f) / 0.15f, 1e-3f);
    EXPECT_NEAR((stick->stick->position() - stick->startPos).magnitude(), 0.15f, 1e-4f);  // the knob stays in reach
    // Another finger anywhere left of 60 % keeps it going after the first lifts.
    world->TouchDown(2, {700.0f, 600.0f});
    world->TouchUp(1, kStickCentre);
    world->Step();
    EXPECT_TRUE(stick->inputDown);
    world->TouchUp(2, {700.0f, 600.0f});
    world->Step(2);
    EXPECT_EQ(stick->GetInput(), (Vector2{0.0f, 0.0f}));
    world->StepSeconds(0.3f);  // the knob springs back
    EXPECT_NEAR((stick->stick->position() - stick->startPos).magnitude(), 0.0f, 1e-4f);
}

TEST_F(Controls, ATouchThatBeginsOutsideTheLowerLeftSteersNothing) {
    // 35 % of 1280 is 448 px, so x = 600 starts outside. The later move into the stick's area must
    // not turn this finger into a steering one.
    world->TouchDown(1, {600.0f, 158.0f});  // right of 35 % of the width
    world->Step();
    world->TouchMove(1, kStickCentre + Vector2{100.0f, 0.0f});
    world->Step(3);
    EXPECT_FALSE(stick->inputDown);
    EXPECT_EQ(stick->GetInput(), (Vector2{0.0f, 0.0f}));
}

TEST_F(Controls, AFloatingStickCentresOnTheFingerAndTheChoiceIsSaved) {
    stick->SetFloating(true);
    EXPECT_EQ(CloudPrefs::GetInt("FloatJoystick", 0), 1);
    world->TouchDown(1, {300.0f, 250.0f});
    world->Step(2);
    EXPECT_EQ(stick->GetInput(), (Vector2{0.0f, 0.0f}));  // the first steering frame is the centre
    EXPECT_TRUE(stick->stickRenderer->enabled());
    world->TouchMove(1, {300.0f, 200.0f});
    world->Step();
    // 50 px down is 0.139 units, and 0.139 / 0.15 gives about -0.93. That is short of the cap, so
    // the result proves that the centre is where the finger landed.
    EXPECT_NEAR(stick->GetInput().y, -(50.0f / 360.0f) / 0.15f, 1e-5f);
    world->TouchUp(1, {300.0f, 200.0f});
    world->Step(3);
    EXPECT_FALSE(stick->stickRenderer->enabled());  // seen only under a steering finger
}

TEST_F(Controls, HideDuringSteeringStopsEverythingAtOnce) {
    world->TouchDown(1, kStickCentre + Vector2{80.0f, 0.0f});
    world->Step(2);
    ASSERT_TRUE(stick->inputDown);
    stick->Hide();
    // There is no step between Hide and these checks, so input, knob and renderer must all be
    // reset inside the call, although the finger is still down.
    EXPECT_EQ(stick->GetInput(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(stick->stick->position(), stick->startPos);
    EXPECT_FALSE(stick->stickRenderer->enabled());
}

TEST_F(Controls, TheButtonReportsOnePressAndOneReleaseBesideASteeringFinger) {
    world->TouchDown(1, kStickCentre);
    world->Step();
    world->TouchDown(2, kLeftButton);
    world->Step(3);
    world->TouchMove(1, kStickCentre + Vector2{40.0f, 0.0f});
    world->Step(3);
    // Six steps have passed with the finger held, so a count of one shows that the press is not
    // repeated per frame or by the other finger's movement.
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 0);
    world->TouchUp(2, kLeftButton);
    world->Step(2);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
}

TEST_F(Controls, SlidingOntoTheButtonDoesNotPressItAndSlidingOffReleasesIt) {
    world->TouchDown(1, kLeftButton + Vector2{0.0f, 300.0f});
    world->Step();
    world->TouchMove(1, kLeftButton);
    world->Step(3);
    EXPECT_EQ(probe->downs, 0);
    // The sliding finger is lifted first so that the next touch counts as a new one, this time
    // beginning on the button.
    world->TouchUp(1, kLeftButton);
    world->Step();
    world->TouchDown(1, kLeftButton);
    world->Step();
    world->TouchMove(1, kLeftButton + Vector2{0.0f, 300.0f});
    world->Step();
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
}

TEST_F(Controls, ADisabledButtonSendsNothingAndAReleaseWhileDisabledEndsThePress) {
    button->Disable();
    world->TouchDown(1, kLeftButton);
    world->Step();
    button->Enable();  // enabling under a finger that is already down does not press
    world->Step(2);
    EXPECT_EQ(probe->downs, 0);
    world->TouchUp(1, kLeftButton);
    world->Step();

    world->TouchDown(1, kLeftButton);
    world->Step();
    EXPECT_EQ(probe->downs, 1);
    button->Disable();
    world->TouchUp(1, kLeftButton);
    world->Step();
    EXPECT_FALSE(button->Clicking());
    // The release is swallowed because the button is disabled, yet the press itself has ended. A
    // press left open would keep the next touch from raising the count to 2.
    EXPECT_EQ(probe->ups, 0);
    button->Enable();
    world->TouchDown(1, kLeftButton);
    world->Step();
    EXPECT_EQ(probe->downs, 2);
}

}  // namespace
}  // namespace test
}  // namespace cs
