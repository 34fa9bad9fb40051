// The program's run loop in-process: Application::Quit ends it after the current frame.
#include <gtest/gtest.h>

#include "app/Runner.h"
#include "support/QuitWhenDone.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs::test {

CS_REGISTER_COMPONENT(QuitWhenDone)

namespace {

TEST(RunLoop, QuitEndsAHeadlessRunAfterTheFrameThatAskedForIt) {
    TempFolder data;
    RunOptions o;
    o.headless = true;
    o.content = FixturesDir();
    o.scene = "QuitSoon";
    o.frames = 60;
    o.dataFolder = data.path();
    QuitWhenDone::ResetCounts();
    EXPECT_EQ(RunHeadless(o), 0);
    EXPECT_EQ(QuitWhenDone::updates, 3);
    EXPECT_EQ(QuitWhenDone::lateUpdates, 3) << "the asking frame runs to its end";
    EXPECT_EQ(QuitWhenDone::quits, 1);
}

}  // namespace
}  // namespace cs::test
