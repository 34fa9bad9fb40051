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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace cs::test
