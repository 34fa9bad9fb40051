/*
 * Puts two SQLite store files of the game, preferences and scores, through the same troubles:
 * locked, full, read-only, damaged, foreign and unreadable. Stores() wraps each store in callbacks
 * around one integer, so a test can loop over stores and fault cases with a fresh folder each
 * round. The fault is set up while the store is closed, because opening the file is when the store
 * notices it. Closing and reading again then tells a value that reached the disk from one that
 * lived only in memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/ServicesDb.h"
#include "support/FaultyDisk.h"
#include "support/TempFolder.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

/// One of the game's store files, seen through one number it keeps.
struct Store {
    const char* name;
    // Has to be called before the other callbacks: the scores store does not exist until this
    // creates it.
    std::function<std::string(const std::string& folder)> use;  ///< points the store at folder; its file
    std::function<void(int)> write;
    std::function<int()> read;  ///< -1 when the number is absent
    // The store stays usable afterwards; the next read or write opens the file again.
    std::function<void()> close;
};

std::vector<Store> Stores() {
    // The callbacks are kept in std::function, which needs copyable captures, so a unique_ptr
    // cannot be captured directly. The shared outer pointer gives all four one slot, which use
    // refills with a new ServicesDb for each folder.
    auto services = std::make_shared<std::unique_ptr<ServicesDb>>();
    return {
        {"preferences",
         [](const std::string& folder) {
             PlayerPrefs::SetDataFolder(folder);
             return PlayerPrefs::FilePath();
         },
         [](int v) { PlayerPrefs::SetInt("Coins", v); }, [] { return PlayerPrefs::GetInt("Coins", -1); },
         [] { PlayerPrefs::Close(); }},
        {"scores and achievements",
         [services](const std::string& folder) {
             *services = std::make_unique<ServicesDb>(ServicesDb::FileIn(folder));
             return ServicesDb::FileIn(folder);
         },
         [services](int v) { (*services)->SetAchievement("A", {static_cast<double>(v), false}, 0); },
         [services] {
             // The number is stored as a double progress; the small whole numbers used here
             // convert back exactly.
             auto row = (*services)->GetAchievement("A");
             return row ? static_cast<int>(row->progress) : -1;
         },
         [services] { (*services)->Close(); }},
    };
}

// Reads the file raw, past the stores, so two results can be compared byte for byte. A path that
// can't be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Opening a path where nothing exists creates the database, so this also makes the file. A failed
// ASSERT returns from this helper only; the calling test carries on.
void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(StoreFile, ABusyFullOrReadOnlyStoreIsLeftWholeAndTheRunGoesOnInMemoryWithOneWarning) {
    enum class Fault { Busy, Full, ReadOnly };
    struct Case {
        Fault fault;
        const char* logged;
    };
    const Case cases[] = {
        {Fault::Busy, "is in use by another program; "},
        {Fault::Full, "cannot be written: the disk is full; "},
        {Fault::ReadOnly, "cannot be written: the disk or file is read-only; "},
    };
    for (const Store& store : Stores()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(store.name) + " / " + c.logged);
            TempFolder folder;
            const std::string path = store.use(folder.path());
            store.write(750);
            store.close();
            // Taken after the 750 is saved and the store closed; this is the state the fault must
            // not change.
            const std::string before = Bytes(path);
            {
                sqlite3* holder = nullptr;  // another program holding the file
                // Declared in this block so that the simulated fault ends with it, before the file
                // is compared and read again.
                std::unique_ptr<FaultyDisk> disk;
                if (c.fault == Fault::Busy) {
                    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
                    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr,
                                           nullptr, nullptr),
                              SQLITE_OK);
                } else {
                    disk = std::make_unique<FaultyDisk>(c.fault == Fault::Full ? FaultyDisk::Fault::Full
                                                                               : FaultyDisk::Fault::ReadOnly);
                }
                LogCapture log;
                // The 750 is on disk but out of reach, so the store must answer as if the number
                // were absent.
                EXPECT_EQ(store.read(), -1);  // from defaults
                store.write(9);
                EXPECT_EQ(store.read(), 9);  // kept in memory for the run
                EXPECT_EQ(log.CountContaining(c.logged), 1);
                // One line in total for two reads and a write: the warning comes once and nothing
                // else is logged.
                EXPECT_EQ(log.lines().size(), 1u);
                // Closed while the fault is still in force, so the 9 has no chance to reach the
                // file.
                store.close();
                // holder is null in the Full and ReadOnly cases, where sqlite3_close does nothing.
                sqlite3_close(holder);
            }
            EXPECT_EQ(Bytes(path), before);
            EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
            EXPECT_EQ(store.read(), 750);  // the disk is back: the file is as it was
            store.close();
        }
    }
}

TEST(StoreFile, ADamagedOrForeignStoreIsMovedAsideAndAFreshOneKeepsWhatIsSaved) {
    struct Case {
        const char* what;
        // Puts something unsuitable at path before the store has opened it.
        std::function<void(const std::string& path)> make;
        const char* logged;
    };
    const Case cases[] = {
        {"garbage", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(4096, 'x'); },
         " could not be read; moved it to "},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); },
         " is not a store of this game; moved it to "},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         " is not a store of this game; moved it to "},
        {"another program's tables", [](const std::string& p) { Sql(p, "CREATE TABLE other (x); INSERT INTO other VALUES (1)"); },
         " is not a store of this game; moved it to "},
        {"our tables of another shape",
         [](const std::string& p) { Sql(p, "CREATE TABLE prefs (x); CREATE TABLE scores (x); CREATE TABLE achievements (x)"); },
         " is not a store of this game; moved it to "},
    };
    for (const Store& store : Stores()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(store.name) + " / " + c.what);
            TempFolder folder;
            const std::string path = store.use(folder.path());
            // Relies on use not having created the file: mkfifo fails on a path that already
            // exists.
            c.make(path);
            LogCapture log;
            // This first read opens the store, which finds the unsuitable entry, moves it aside
            // and starts with no values.
            EXPECT_EQ(store.read(), -1);
            EXPECT_EQ(log.CountContaining(c.logged), 1);
            EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
            store.write(9);
            store.close();
            EXPECT_EQ(store.read(), 9);  // saved in the fresh file
            store.close();
            // Counted over both openings, so the fresh file must be accepted without a complaint
            // the second time.
            EXPECT_EQ(log.ErrorCount(), 1);
        }
    }
}

/// Runs check as an unprivileged user (nobody) in a child process when this one is root, else here.
/// -1 when privileges can't be dropped.
int AsUnprivilegedUser(const std::function<bool()>& check) {
    // Root may read a file whatever its permission bits say, so the check is run directly only
    // when this process is not root.
    if (geteuid() != 0) return check() ? 1 : 0;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // Exit code 2 is kept for this failure, apart from the check's 0 and 1.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        // _exit leaves without running the exit handlers or flushing the stdio buffers inherited
        // from the parent. The outcome has to travel in the exit code, since the child's memory is
        // separate.
        _exit(check() ? 1 : 0);
    }
    int status = 0;
    // A child that was killed or could not be waited for counts as a failed check, not as a reason
    // to skip.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 0;
    return WEXITSTATUS(status) == 2 ? -1 : WEXITSTATUS(status);
}

TEST(StoreFile, AStoreThisUserMayNotReadIsLeftAloneAndSaidToBeUnreadable) {
    for (const Store& store : Stores()) {
        SCOPED_TRACE(store.name);
        TempFolder folder;
        const std::string path = store.use(folder.path());
        store.write(750);
        store.close();
        const std::string before = Bytes(path);
        // Lets the unprivileged user into the folder, so the file's own bits are the one thing
        // that stops the read.
        fs::permissions(folder.path(), fs::perms::all);
        fs::permissions(path, fs::perms::none);
        const int result = AsUnprivilegedUser([&] {
            // Created inside the check, because lines logged in a forked child never reach the
            // parent's memory.
            LogCapture log;
            const bool fromDefaults = store.read() == -1;
            store.close();
            return fromDefaults && log.lines().size() == 1 &&
                   log.CountContaining(" cannot be read: permission denied; ") == 1;
        });
        if (result < 0) GTEST_SKIP() << "can't run as an unprivileged user (nobody) here";
        EXPECT_EQ(result, 1);
        // Needed before Bytes when the test runs without root, as the owner is shut out too while
        // no bits are set.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Bytes(path), before);
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    }
}

}  // namespace
}  // namespace cs::test
