// Whole games headless: one result line per game, the same lines for the same seed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestWorld.h"

namespace cs::test {
namespace {

struct Played {
    int code = -1;
    std::string out;
};

/// A headless copy of the game started on ARGS with a fresh data folder of its own; Finish() waits
/// for it. Copies started one after another run side by side (their few lines fit their pipes).
class Copy {
public:
    explicit Copy(const std::string& args) {
        static int copies = 0;
        const char* home = std::getenv("XDG_DATA_HOME");
        const std::string data = std::string(home ? home : "/tmp") + "/games-copy-" + std::to_string(++copies) + "-" +
                                 std::to_string(getpid());
        const std::string cmd = AppPath() + " --headless --content " + ContentDir() + " --data " + data + " " + args +
                                " 2>/dev/null";
        pipe_ = popen(cmd.c_str(), "r");
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;
    ~Copy() {
        if (pipe_) pclose(pipe_);
    }
    Played Finish() {
        Played r;
        if (!pipe_) return r;
        std::array<char, 512> buf{};
        while (fgets(buf.data(), buf.size(), pipe_)) r.out += buf.data();
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

private:
    FILE* pipe_ = nullptr;
};

Played PlayGames(const std::string& args) { return Copy(args).Finish(); }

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

/// Two games of TYPE from seed 11, played twice by copies side by side: each run's two games are
/// games of their own ending with END (games without an end of their own are retried; the tutorial
/// quits itself), and both runs print the same lines.
void ExpectTheSameSeedPlaysTheSameGames(const std::string& type, const char* end) {
    const std::string args = "--game " + type + " --games 2 --seed 11";
    Copy firstCopy(args), againCopy(args);
    const Played first = firstCopy.Finish();
    const Played again = againCopy.Finish();
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_EQ(Lines(first.out), 2) << first.out;
    EXPECT_EQ(first.out.rfind(type + " seed=11 score=", 0), 0u) << first.out;
    EXPECT_NE(first.out.find(type + " seed=12 score="), std::string::npos) << first.out;
    EXPECT_NE(first.out.find(end), std::string::npos) << first.out;
    ExpectGamesOfTheirOwn(first.out);
    EXPECT_EQ(again.out, first.out);
}

TEST(HeadlessGames, TheSameSeedPlaysTheSameArcadeGamesByteForByte) {
    ExpectTheSameSeedPlaysTheSameGames("Arcade", " end=GameClockExpired time=");
}

TEST(HeadlessGames, TheSameSeedPlaysTheSameOneOnOneGamesByteForByte) {
    ExpectTheSameSeedPlaysTheSameGames("ArcadeOneOnOne", " end=Reset time=");
}

TEST(HeadlessGames, TheSameSeedPlaysTheSamePracticeGamesByteForByte) {
    ExpectTheSameSeedPlaysTheSameGames("Practice", " end=Reset time=");
}

TEST(HeadlessGames, TheSameSeedPlaysTheSameTutorialByteForByte) {
    ExpectTheSameSeedPlaysTheSameGames("Tutorial", " end=Quit time=");
}

TEST(HeadlessGames, HotspotsGamesPlayToTheirOwnEndTheSameWayForTheSameSeed) {
    Copy firstCopy("--game Hotspots --games 3 --seed 11"), againCopy("--game Hotspots --games 3 --seed 11");
    const Played first = firstCopy.Finish();
    const Played again = againCopy.Finish();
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
    EXPECT_EQ(again.out, first.out);
}

TEST(HeadlessGames, AnArcadeGameEndsAtTheBuzzerAndReportsItsOwnEnd) {
    const Played r = PlayGames("--game Arcade --seed 4");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.rfind("Arcade seed=4 score=", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" end=GameClockExpired time="), std::string::npos) << r.out;
}

// Seed 25's session: game 1 and game 2 are both level at the buzzer. In game 2 the bot with the ball
// stood in its own backcourt on a walk it could not finish, with nothing to move it on once the
// clock had stopped, and the game never ended. Each tied game ends on its next basket instead.
TEST(HeadlessGames, TiedArcadeGamesOfASessionPlayOnToTheNextBasketAndEnd) {
    const Played r = PlayGames("--game Arcade --games 4 --seed 25");
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_EQ(Lines(r.out), 4) << r.out;
    for (size_t at = 0, eol; (eol = r.out.find('\n', at)) != std::string::npos; at = eol + 1) {
        const std::string line = r.out.substr(at, eol - at);
        EXPECT_NE(line.find(" end=GameClockExpired time="), std::string::npos) << line;
        int left = -1, right = -1;
        ASSERT_EQ(std::sscanf(line.c_str() + line.find(" score="), " score=%d-%d", &left, &right), 2) << line;
        EXPECT_NE(left, right) << "an arcade game ends with a winner: " << line;
    }
    ExpectGamesOfTheirOwn(r.out);
}

}  // namespace
}  // namespace cs::test
