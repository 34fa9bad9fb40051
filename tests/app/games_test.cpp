// Whole games headless: one result line per game, the same lines for the same seed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/ShellCommand.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

CommandResult PlayGames(const std::string& args) {
    return RunShellCommand(AppPath() + " --headless --content " + ContentDir() + " " + args + " 2>/dev/null");
}

int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

/// Each line is a game of its own: it took frames, and it is no copy of an earlier game's line
/// (whose seed alone differs).
void ExpectGamesOfTheirOwn(const std::string& out) {
    std::set<std::string> seen;
    for (size_t at = 0, eol; (eol = out.find('\n', at)) != std::string::npos; at = eol + 1) {
        const std::string line = out.substr(at, eol - at);
        EXPECT_EQ(line.find(" frames=0"), std::string::npos) << line;
        const size_t seed = line.find(" seed="), score = line.find(" score=");
        ASSERT_TRUE(seed != std::string::npos && score != std::string::npos) << line;
        EXPECT_TRUE(seen.insert(line.substr(0, seed) + line.substr(score)).second) << "a game played again: " << out;
    }
}

TEST(HeadlessGames, TheSameSeedPlaysTheSameGamesByteForByte) {
    struct Case {
        const char* type;
        const char* end;  // games without an end of their own are retried; the tutorial quits itself
    } cases[] = {{"Arcade", " end=GameClockExpired time="},
                 {"ArcadeOneOnOne", " end=Reset time="},
                 {"Practice", " end=Reset time="},
                 {"Tutorial", " end=Quit time="}};
    for (const auto& [type, end] : cases) {
        SCOPED_TRACE(type);
        const std::string args = std::string("--game ") + type + " --games 2 --seed 11";
        const CommandResult first = PlayGames(args);
        ASSERT_EQ(first.code, 0) << first.out;
        ASSERT_EQ(Lines(first.out), 2) << first.out;
        EXPECT_EQ(first.out.rfind(std::string(type) + " seed=11 score=", 0), 0u) << first.out;
        EXPECT_NE(first.out.find(std::string(type) + " seed=12 score="), std::string::npos) << first.out;
        EXPECT_NE(first.out.find(end), std::string::npos) << first.out;
        ExpectGamesOfTheirOwn(first.out);
        EXPECT_EQ(PlayGames(args).out, first.out);
    }
}

TEST(HeadlessGames, HotspotsGamesPlayToTheirOwnEndTheSameWayForTheSameSeed) {
    const CommandResult first = PlayGames("--game Hotspots --games 3 --seed 11");
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_EQ(Lines(first.out), 3) << first.out;
    EXPECT_EQ(first.out.rfind("Hotspots seed=11 score=", 0), 0u) << first.out;
    EXPECT_NE(first.out.find("Hotspots seed=13 score="), std::string::npos) << first.out;
    // Every game ends by the mode's rules: out of balls or on the round clock, never by a retry.
    size_t at = 0;
    for (int game = 0; game < 3; ++game, ++at) {
        const size_t eol = first.out.find('\n', at);
        const std::string line = first.out.substr(at, eol - at);
        EXPECT_TRUE(line.find(" end=OutOfBalls ") != std::string::npos ||
                    line.find(" end=GameClockExpired ") != std::string::npos)
            << line;
        EXPECT_EQ(line.find("score=0-0"), std::string::npos) << "the robot scores from the hotspots: " << line;
        at = eol;
    }
    ExpectGamesOfTheirOwn(first.out);
    EXPECT_EQ(PlayGames("--game Hotspots --games 3 --seed 11").out, first.out);
}

TEST(HeadlessGames, AnArcadeGameEndsAtTheBuzzerAndReportsItsOwnEnd) {
    const CommandResult r = PlayGames("--game Arcade --seed 4");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.rfind("Arcade seed=4 score=", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" end=GameClockExpired time="), std::string::npos) << r.out;
}

}  // namespace
}  // namespace cs::test
