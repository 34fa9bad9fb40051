/*
 * Runs the logo scene on a stepped clock and checks when it gives way to the title and when its
 * emblem appears.
 */
#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(Logo, TheTitleLoadsSixSecondsInOrTwoSecondsAfterATouch) {
    struct Case {
        bool touch;
        float loadsAt;
    };
    for (const Case c : {Case{false, 6.0f}, Case{true, 2.0f}}) {
        SCOPED_TRACE(c.touch);
        TestWorld world;
        ASSERT_TRUE(world.Load("MenusLogo"));
        if (c.touch) Pointer::Press({10, 10});
        // The two looks enclose the load time by 0.1 s: at 5.9 and 6.1 s without a touch, at 1.9
        // and 2.1 s with one.
        world.StepSeconds(c.loadsAt - 0.1f);
        EXPECT_NE(world.Find("Logo"), nullptr);
        world.StepSeconds(0.2f);
        EXPECT_NE(world.Find("Hangar Marker"), nullptr);
        Pointer::Release({10, 10});
    }
}

TEST(Logo, TheEmblemDropsInAfterItsSound) {
    TestWorld world;
    ASSERT_TRUE(world.Load("MenusLogo"));
    Renderer* emblem = world.Find("Logo/Emblem")->GetComponent<Renderer>();
    world.StepSeconds(1.3f);
    EXPECT_FALSE(emblem->enabled());
    // The emblem is checked at 1.3, 1.5 and 1.8 s: hidden, shown, landed.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(emblem->enabled());
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(world.Find("Logo/Emblem")->transform()->localPosition().y, 1.0f);
}

}  // namespace
}  // namespace cs::test
