// The courtside program run headless: exit codes and its one-line errors.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <filesystem>

#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

struct Result {
    int code;
    std::string err;
};

/// Runs the program and collects what it writes on stderr (or on stdout when asked).
Result RunGame(const std::string& args, bool readStdout = false) {
    std::string cmd = std::string(CS_APP_PATH) + " " + args + (readStdout ? " 2>/dev/null" : " 2>&1 >/dev/null");
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.err += buf.data();
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Headless, RunsAGoodSceneAndExitsZero) {
    Result r = RunGame("--headless --content " + FixturesDir() + " --scene Plain --frames 30 --seed 7");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(Headless, BadInputExitsTwoWithOneMessage) {
    struct Case {
        std::string args;
        std::string expected;
    } cases[] = {
        {"--headless --bogus", "unknown argument '--bogus'"},
        {"--headless --frames ten", "--frames needs a count of frames"},
        {"--headless --scene", "missing value after --scene"},
        {"--headless --data", "missing value after --data"},
        {"--headless --rooms example.org:99999", "--rooms needs HOST or HOST:PORT"},
        {"--headless --rooms :7777", "--rooms needs HOST or HOST:PORT"},
        {"--headless --content " + FixturesDir() + " --scene NoSuchScene", "scenes/NoSuchScene.json: /: no such file"},
        {"--headless --content " + FixturesDir() + " --scene bad/LayerText",
         "bad/LayerText.json: /objects/0/layer: expected an integer, found a string"},
        {"--headless --game Bogus", "--game needs a game type"},
        {"--game Arcade", "--game plays headless only"},
        {"--headless --game Challenge", "--game Challenge: these games have no end to play to yet"},
        {"--headless --game Arcade --games 0", "--games needs a count of games from 1"},
    };
    for (const Case& c : cases) {
        Result r = RunGame(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.args << " said: " << r.err;
    }
}

TEST(FirstRun, HelpListsEveryFlagAndExitsZero) {
    Result r = RunGame("--help", true);
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--headless", "--scene", "--frames", "--seed", "--content", "--screenshot", "--data",
                             "--rooms", "--host-rooms", "--help"})
        EXPECT_NE(r.err.find(flag), std::string::npos) << flag << " missing from: " << r.err;
    EXPECT_EQ(RunGame("--help").err, "") << "help goes to stdout only";
}

TEST(FirstRun, MakesTheDataFolderWithItsParents) {
    TempFolder home;
    const std::string data = home.path() + "/new/courtside";
    Result r = RunGame("--headless --content " + FixturesDir() + " --scene Plain --frames 2 --data " + data);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

TEST(Headless, TheGamesOwnStartSceneLoads) {
    Result r = RunGame("--headless --content " + ContentDir() + " --frames 5");
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
}  // namespace cs::test
