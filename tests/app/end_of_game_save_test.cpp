// The end of a game saved as one transaction: the shipped game, killed (as SIGKILL or a power cut
// would) at each write and sync of its preference store in turn, keeps all of the game's end or
// none of it, read back from the store after each kill as the next run would read it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CloudPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/ShellCommand.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

/// Every key of the store with its kind and value as text.
using Store = std::map<std::string, std::string>;

Store ReadStore(const std::string& folder) {
    Store out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((folder + "/prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            out[key ? key : ""] = std::to_string(sqlite3_column_int(s, 1)) + ":" + (value ? value : "");
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

/// A headless game of the type on the folder, started with the kill library preloaded; it is killed
/// just before its store's write or sync number killAt (0: never) and, left to end, writes its count
/// of them to countFile.
pid_t StartGame(const std::string& type, const std::string& folder, long killAt, const std::string& countFile) {
    const pid_t child = fork();
    if (child != 0) return child;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("LD_PRELOAD", KillAtWritePath().c_str(), 1);
    // A sanitizer build's game wants its runtime first; the preloaded library needs none of it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", ((asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0").c_str(), 1);
    if (killAt > 0) setenv("CS_KILL_AT", std::to_string(killAt).c_str(), 1);
    if (!countFile.empty()) setenv("CS_KILL_COUNT", countFile.c_str(), 1);
    std::string program = AppPath();
    std::vector<std::string> args = {program, "--headless", "--content", ContentDir(), "--data", folder,
                                     "--game", type, "--seed", "3"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
}

int Wait(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

/// The keys the end of the game changed, and whether a store holds them all as before the game
/// (-1), all as after it (+1), or some of each (0). A time stamped as it is written (the next
/// notification's) counts by whether it changed at all.
int Outcome(const Store& before, const Store& after, const Store& got, std::string& mixed) {
    bool asBefore = true, asAfter = true;
    mixed.clear();
    for (const auto& [key, value] : after) {
        const auto was = before.find(key);
        if (was != before.end() && was->second == value) continue;  // the end left it alone
        const auto it = got.find(key);
        const bool old = was == before.end() ? it == got.end() : it != got.end() && it->second == was->second;
        const bool now = key == "ScheduledNotifications" ? !old : it != got.end() && it->second == value;
        asBefore = asBefore && old;
        asAfter = asAfter && now;
        mixed += key + (old ? " as before, " : now ? " as after, " : " neither, ");
    }
    return asBefore ? -1 : asAfter ? 1 : 0;
}

class EndOfGameSave : public ::testing::TestWithParam<const char*> {};

TEST_P(EndOfGameSave, AKillAtAnyWriteOfTheStoreKeepsTheGamesEndWholeOrNotAtAll) {
    const std::string type = GetParam();
    TempFolder root;
    const std::string base = root.path() + "/base", full = root.path() + "/full", count = root.path() + "/count";
    ASSERT_TRUE(WIFEXITED(Wait(StartGame(type, base, 0, ""))));  // a game before: coins, a level, scores
    fs::copy(base, full, fs::copy_options::recursive);
    ASSERT_TRUE(WIFEXITED(Wait(StartGame(type, full, 0, count))));
    long points = 0;
    std::ifstream(count) >> points;
    ASSERT_GT(points, 0);
    const Store before = ReadStore(base), after = ReadStore(full);
    std::string changed;
    ASSERT_EQ(Outcome(before, after, before, changed), -1);
    ASSERT_FALSE(changed.empty()) << "the game's end saved nothing";

    // Killed at each point in turn, a few copies side by side.
    int none = 0, all = 0;
    constexpr long kSideBySide = 6;
    for (long first = 1; first <= points; first += kSideBySide) {
        std::vector<std::pair<long, pid_t>> copies;
        for (long k = first; k < first + kSideBySide && k <= points; ++k) {
            const std::string folder = root.path() + "/kill-" + std::to_string(k);
            fs::copy(base, folder, fs::copy_options::recursive);
            copies.emplace_back(k, StartGame(type, folder, k, ""));
        }
        for (const auto& [k, child] : copies) {
            SCOPED_TRACE("killed at write or sync " + std::to_string(k) + " of " + std::to_string(points));
            const int status = Wait(child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            std::string keys;
            const int outcome = Outcome(before, after, ReadStore(root.path() + "/kill-" + std::to_string(k)), keys);
            EXPECT_NE(outcome, 0) << "kept in pieces: " << keys;
            none += outcome < 0;
            all += outcome > 0;
        }
    }
    EXPECT_GT(none, 0);
    EXPECT_GT(all, 0) << "a kill after the last sync keeps the whole end";
}

INSTANTIATE_TEST_SUITE_P(ShippedEnds, EndOfGameSave, ::testing::Values("Arcade", "Hotspots"));

// ----------------------------------------------------------------------------------------------
// A game's end left at each point where it waits for the player, and ended there by the
// application's quit (a window's close, SIGTERM), by a kill and by a crash (an abort).

/// A headless game of the type on the folder with these NAME=VALUE variables set; its output goes
/// to the folder's ".out" beside it.
pid_t StartWith(const std::string& type, const std::string& folder, const std::string& seed,
                const std::vector<std::string>& environment) {
    const pid_t child = fork();
    if (child != 0) return child;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const std::string& v : environment) putenv(strdup(v.c_str()));
    std::string program = AppPath();
    std::vector<std::string> args = {program, "--headless", "--content", ContentDir(), "--data", folder,
                                     "--game", type, "--seed", seed};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int out = open((folder + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
}

std::string TextOf(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The value of a key of a store ("kind:value"), without its kind.
std::string ValueOf(const Store& store, const std::string& key) {
    const auto it = store.find(key);
    return it == store.end() ? "" : it->second.substr(it->second.find(':') + 1);
}

/// The keys whose values differ between two stores; the next notification's time, stamped as it is
/// written, counts by whether it is there.
std::vector<std::string> Differences(const Store& a, const Store& b) {
    std::vector<std::string> keys;
    Store all = a;
    all.insert(b.begin(), b.end());
    for (const auto& [key, value] : all) {
        const auto x = a.find(key), y = b.find(key);
        const bool same = key == "ScheduledNotifications" ? (x == a.end()) == (y == b.end())
                                                          : x != a.end() && y != b.end() && x->second == y->second;
        if (!same) keys.push_back(key);
    }
    return keys;
}

/// The matches of a saved series record ("1|-1|0|0|0") not played yet.
int Unplayed(const std::string& record) {
    int zeros = 0;
    std::istringstream matches(record);
    for (std::string match; std::getline(matches, match, '|');) zeros += match == "0";
    return zeros;
}

bool IsRewardKey(const std::string& key) {
    return key.rfind("Currency", 0) == 0 || key.rfind("Unlocked", 0) == 0;
}

/// A saved player for the type who has played a game, one game short of a level-up: for the team
/// match four matches into its series, so that the game is the series' last.
std::string MakePlayer(const std::string& type, const std::string& folder) {
    const pid_t before = StartWith(type, folder, "3", {});
    if (int status = Wait(before); !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the game before failed";
    const std::string previous = PlayerPrefs::DataFolder();
    PlayerPrefs::SetDataFolder(folder);
    CloudPrefs::SetIntX("LevelProgress", 97);
    if (type == "Arcade") CloudPrefs::SetIntArray("TeamMatchRecord", {-1, 1, 1, -1, 0});
    PlayerPrefs::Close();
    PlayerPrefs::SetDataFolder(previous);
    return "";
}

struct Leave {
    const char* way;
    int signal;  ///< sent once the game waits; 0: the game closes itself as a window's close would
};

class EndOfGameQuit : public ::testing::TestWithParam<const char*> {};

TEST_P(EndOfGameQuit, AQuitAKillOrACrashWhereverTheEndWaitsKeepsAllTheGameEarnedAndTheNextStartIsClean) {
    const std::string type = GetParam();
    const bool hotspots = type == "Hotspots";
    TempFolder root;
    const std::string base = root.path() + "/base", full = root.path() + "/full";
    ASSERT_EQ(MakePlayer(type, base), "");
    const Store before = ReadStore(base);
    if (!hotspots) {
        ASSERT_EQ(Unplayed(ValueOf(before, "TeamMatchRecord")), 1) << "one match of the series left";
    }

    // The end played through by the robot, every screen answered: what the game earns.
    fs::copy(base, full, fs::copy_options::recursive);
    ASSERT_TRUE(WIFEXITED(Wait(StartWith(type, full, "7", {}))));
    const Store after = ReadStore(full);
    ASSERT_NE(ValueOf(after, "CurrentLevel"), ValueOf(before, "CurrentLevel")) << "a level-up";
    ASSERT_NE(ValueOf(after, "Currency"), ValueOf(before, "Currency"));
    if (!hotspots) {
        ASSERT_EQ(Unplayed(ValueOf(after, "TeamMatchRecord")), 0) << "the series ended";
    }
    const std::vector<std::string> earned = Differences(before, after);

    std::vector<std::string> points = {"level-bar", "reward-card", "scratched-card", "results"};
    if (hotspots) points.insert(points.end() - 1, "missions-card");
    const Leave ways[] = {{"a window's close", 0}, {"SIGTERM", SIGTERM}, {"kill -9", SIGKILL}, {"an abort", SIGABRT}};
    struct Run {
        std::string point;
        Leave leave;
        std::string folder;
        pid_t pid = -1;
    };
    std::vector<Run> runs;
    for (const std::string& point : points)
        for (const Leave& leave : ways) {
            runs.push_back({point, leave, root.path() + "/" + point + "-" + std::to_string(runs.size()), -1});
            fs::copy(base, runs.back().folder, fs::copy_options::recursive);
        }
    constexpr size_t kSideBySide = 6;
    for (size_t first = 0; first < runs.size(); first += kSideBySide) {
        const size_t last = std::min(runs.size(), first + kSideBySide);
        for (size_t k = first; k < last; ++k) {
            Run& r = runs[k];
            std::vector<std::string> environment = {"CS_FINGER_STAYS_AT=" + r.point, "CS_FINGER_STAYED=" + r.folder + ".stayed"};
            if (r.leave.signal == 0) environment.push_back("CS_FINGER_CLOSES=1");
            r.pid = StartWith(type, r.folder, "7", environment);
        }
        for (size_t k = first; k < last; ++k) {
            Run& r = runs[k];
            SCOPED_TRACE("left at the " + r.point + " by " + r.leave.way);
            bool waiting = false;
            int status = 0;
            bool exited = false;
            for (int tries = 0; tries < 6000 && !waiting && !exited; ++tries) {
                waiting = fs::exists(r.folder + ".stayed");
                exited = !waiting && waitpid(r.pid, &status, WNOHANG) == r.pid;
                if (!waiting && !exited) usleep(20000);
            }
            EXPECT_TRUE(waiting) << "the game never waited there:\n" << TextOf(r.folder + ".out");
            if (r.leave.signal != 0) kill(r.pid, r.leave.signal);
            if (!exited) status = Wait(r.pid);
            if (r.leave.signal == 0 || r.leave.signal == SIGTERM)
                EXPECT_TRUE(WIFEXITED(status)) << "quit, not killed:\n" << TextOf(r.folder + ".out");
            else
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == r.leave.signal);

            const Store got = ReadStore(r.folder);
            const std::vector<std::string> missing = Differences(after, got);
            if (r.point == "level-bar" || r.point == "reward-card") {
                // The level-up's card not scratched yet was never won: all the rest of the game is kept.
                for (const std::string& key : missing) {
                    EXPECT_TRUE(IsRewardKey(key)) << key << " lost";
                    if (key.rfind("Unlocked", 0) == 0) {
                        EXPECT_EQ(ValueOf(got, key), ValueOf(before, key)) << key;
                    }
                }
                EXPECT_NE(ValueOf(got, "Currency"), ValueOf(before, "Currency")) << "the game's coins are kept";
                if (ValueOf(got, "Currency") != ValueOf(after, "Currency")) {
                    EXPECT_LT(std::stol(ValueOf(got, "Currency")), std::stol(ValueOf(after, "Currency")));
                }
            } else {
                EXPECT_TRUE(missing.empty()) << "kept apart from the rest: " << ::testing::PrintToString(missing);
            }

            // The next start, on the same folder: no warning nor error, and the game's end still there.
            const CommandResult next = RunShellCommand(AppPath() + " --headless --content " + ContentDir() + " --data " +
                                                       r.folder + " --frames 120 2>&1 >/dev/null");
            EXPECT_EQ(next.code, 0) << next.out;
            EXPECT_EQ(next.out.find("warning:"), std::string::npos) << next.out;
            EXPECT_EQ(next.out.find("error:"), std::string::npos) << next.out;
            const Store restarted = ReadStore(r.folder);
            for (const std::string& key : earned) {
                if (key == "ScheduledNotifications") continue;
                EXPECT_EQ(ValueOf(restarted, key), ValueOf(got, key)) << key;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedEnds, EndOfGameQuit, ::testing::Values("Arcade", "Hotspots"));

}  // namespace
}  // namespace cs::test
