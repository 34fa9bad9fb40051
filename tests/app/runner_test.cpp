// The program's run loop in-process: Application::Quit ends it after the current frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Runner.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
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

// Runs one after another on one data folder: --quality is kept for the runs after it, and a folder
// nobody chose in starts at the content's default.
TEST(QualityChoice, TheCommandLineThenTheLastChoiceThenTheContentsDefault) {
    TempFolder data;
    struct Case {
        int asked, level;
    };
    const Case runs[] = {{-1, 1}, {2, 2}, {-1, 2}, {0, 0}, {-1, 0}, {5, 2}, {-1, 2}};
    for (const Case& run : runs) {
        RunOptions o;
        o.quality = run.asked;
        o.dataFolder = data.path();
        PlayerPrefs::SetDataFolder(data.path());
        TestWorld world(FixturesDir() + "/quality/default-low");
        ChooseQualityLevel(o);
        RenderModule::Get();  // loading the levels again keeps the choice
        EXPECT_EQ(QualitySettings::GetQualityLevel(), run.level) << "asked " << run.asked;
        PlayerPrefs::Close();
    }
}

TEST(ContentFolder, FlagThenEnvironmentThenInstalledThenBuildTree) {
    TempFolder prefix;
    const std::string program = prefix.path() + "/bin/courtside";
    const std::string installed = prefix.path() + "/share/courtside/content";
    std::filesystem::create_directories(installed);
    RunOptions plain;
    RunOptions given;
    given.content = "/my/content";
    given.contentGiven = true;
    struct Case {
        const RunOptions& options;
        const char* environment;
        std::string program;
        std::string expected;
    } cases[] = {
        {given, "/env/content", program, "/my/content"},
        {plain, "/env/content", program, "/env/content"},
        {plain, "", program, installed},
        {plain, nullptr, program, installed},
        {plain, nullptr, "/nowhere/bin/courtside", "content"},
        {plain, nullptr, "", "content"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveContentFolder(c.options, c.environment, c.program), c.expected)
            << (c.environment ? c.environment : "(no environment)") << " " << c.program;
}

}  // namespace
}  // namespace cs::test
