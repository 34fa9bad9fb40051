/*
 * Checks that keys, pad buttons and axes can be read through Input by string name. State is fed
 * through InputFeed and becomes visible to the queries after world.Step(), so each change is
 * followed by a step. A key-down report lasts one step, while the held state stays until it is fed
 * as released.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(NamedInput, KeysAndPadButtonsByName) {
    TestWorld world;
    InputFeed::Key(KeyCode::Space, true);
    InputFeed::Key(KeyCode::B, true);
    InputFeed::PadButton(PadButton::A, true);
    world.Step();
    struct Case {
        const char* name;
        bool held;
    } cases[] = {{"space", true},  {"b", true},  {"y", false}, {"joystick button 16", true},
                 {"joystick button 0", true}, {"joystick button 17", false}, {"left shift", false}};
    for (const Case& c : cases) EXPECT_EQ(Input::GetKey(c.name), c.held) << c.name;
    EXPECT_TRUE(Input::GetKeyDown("space"));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    InputFeed::PadButton(PadButton::A, false);
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp("joystick button 16"));
    // Taken before the unknown name is queried, because that query logs a line.
    EXPECT_EQ(world.log().ErrorCount(), 0);
    EXPECT_FALSE(Input::GetKey("hyperspace"));
    EXPECT_EQ(world.log().Count("Input Key named: hyperspace is unknown"), 1);
}

TEST(NamedInput, AxesCombineKeysAndTheLeftStick) {
    TestWorld world;
    InputFeed::Key(KeyCode::D, true);
    InputFeed::Key(KeyCode::UpArrow, true);
    InputFeed::PadAxis(PadAxis::LeftX, 0.5f);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // clamped
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    InputFeed::Key(KeyCode::D, false);
    InputFeed::Key(KeyCode::A, true);
    world.Step();
    // A gives -1 and the stick still holds 0.5, so the sum is -0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Sideways"), 0.0f);
    EXPECT_EQ(world.log().Count("Input Axis Sideways is not setup."), 1);
}

}  // namespace
}  // namespace cs::test
