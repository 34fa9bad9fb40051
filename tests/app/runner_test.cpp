// The program's run loop in-process: Application::Quit ends it after the current frame.
#include <gtest/gtest.h>

#include <filesystem>

#include <sqlite3.h>

#include "app/Runner.h"
#include "app/StartupWrites.h"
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

// A headless game's line follows its seed alone: it neither starts at a kept level nor keeps one.
TEST(QualityChoice, AGameRunNeitherReadsNorKeepsTheLevel) {
    TempFolder data;
    struct Case {
        int asked, level;
    };
    const Case runs[] = {{-1, 1}, {2, 2}, {-1, 1}, {0, 0}, {-1, 1}};
    PlayerPrefs::SetDataFolder(data.path());
    PlayerPrefs::SetInt(kQualityLevelKey, 0);
    PlayerPrefs::Close();
    for (const Case& run : runs) {
        RunOptions o;
        o.quality = run.asked;
        PlayerPrefs::SetDataFolder(data.path());
        TestWorld world(FixturesDir() + "/quality/default-low");
        ChooseQualityLevel(o, KeptQuality::Ignore);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), run.level) << "asked " << run.asked;
        EXPECT_EQ(PlayerPrefs::GetInt(kQualityLevelKey, -1), 0) << "asked " << run.asked;
        PlayerPrefs::Close();
    }
}

/// What another connection to the store file reads under key (-1: nothing committed there).
int CommittedInt(const std::string& key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(PlayerPrefs::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

// Start-up's writes reach the file together, once a frame of the scene after the start scene ran;
// a start scene that stays commits after a bounded time.
TEST(StartupWrites, StartUpCommitsItsWritesOnceAfterTheNextScenesFirstFrame) {
    TempFolder data;
    PlayerPrefs::SetDataFolder(data.path());
    {
        TestWorld world;
        StartupWrites startup("Plain");
        ASSERT_TRUE(world.Load("Plain"));
        PlayerPrefs::SetInt("Early", 1);
        world.Step();
        startup.AfterFrame();
        PlayerPrefs::SetInt("Later", 2);
        EXPECT_EQ(PlayerPrefs::GetInt("Later"), 2) << "the game reads its own writes at once";
        EXPECT_EQ(CommittedInt("Early"), -1);
        ASSERT_TRUE(world.Load("QuitSoon"));
        world.Step();
        startup.AfterFrame();
        EXPECT_TRUE(startup.open()) << "the next scene's starts run in the frame after it woke";
        world.Step();
        startup.AfterFrame();
        EXPECT_FALSE(startup.open());
        EXPECT_EQ(CommittedInt("Early"), 1);
        EXPECT_EQ(CommittedInt("Later"), 2);
    }
    {
        TestWorld world;
        StartupWrites startup("Plain");
        ASSERT_TRUE(world.Load("Plain"));
        PlayerPrefs::SetInt("Stays", 3);
        for (int f = 1; f < StartupWrites::kMostFrames; ++f) startup.AfterFrame();
        EXPECT_EQ(CommittedInt("Stays"), -1);
        startup.AfterFrame();
        EXPECT_EQ(CommittedInt("Stays"), 3);
    }
    PlayerPrefs::Close();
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
