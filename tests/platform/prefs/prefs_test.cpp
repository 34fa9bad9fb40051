/*
 * Checks the PlayerPrefs store through its public calls and the files it leaves on disk, and
 * checks Md5 against known digests. PlayerPrefs is process-wide state, so the fixture points it at
 * its own folder before each test and closes it afterwards. Close plays the part of a restart: the
 * next read or write opens the file again by itself. Tests that damage or lock the file therefore
 * close the store, change the file, and let the next read run into it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/prefs/Md5.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace cs::test {
namespace {

class Prefs : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetDataFolder(folder.path()); }
    // Runs before the fixture's members are destroyed, so the store is closed while its TempFolder
    // still exists.
    void TearDown() override { PlayerPrefs::Close(); }
    TempFolder folder;
    LogCapture log;
};

TEST_F(Prefs, ValuesSurviveARestartAndAbsentKeysGiveTheDefault) {
    PlayerPrefs::SetInt("Coins", -750);
    PlayerPrefs::SetFloat("Volume", 0.25f);
    // Holds a two-byte UTF-8 letter and a quote followed by SQL. It must come back byte for byte,
    // which would fail if the value were pasted into a statement unescaped.
    PlayerPrefs::SetString("Name", std::string("K\xC3\xA9vin'; DROP TABLE prefs;--"));
    PlayerPrefs::Close();
    // The default of 5 differs from the stored -750, so a value lost in the restart could not pass
    // unnoticed.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 5), -750);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume", 1.0f), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "K\xC3\xA9vin'; DROP TABLE prefs;--");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 5), 5);  // keys are case-sensitive
    EXPECT_FALSE(PlayerPrefs::HasKey("Missing"));
    EXPECT_EQ(PlayerPrefs::GetString("Missing", "none"), "none");
}

TEST_F(Prefs, AKeyReadAsAnotherKindGivesTheDefault) {
    PlayerPrefs::SetString("Level", "3");
    // The stored text "3" is not converted to a number; a mismatch of kind is treated like an
    // absent key.
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1);
    PlayerPrefs::SetInt("Level", 4);  // overwriting changes the kind
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 4);
    EXPECT_EQ(PlayerPrefs::GetString("Level", "x"), "x");
}

TEST_F(Prefs, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetInt("B", 2);
    PlayerPrefs::DeleteKey("A");
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_TRUE(PlayerPrefs::HasKey("B"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
}

TEST_F(Prefs, ABatchCommitsAllItsWritesTogether) {
    {
        PlayerPrefs::Batch outer;
        PlayerPrefs::SetInt("Value", 7);
        {
            // Ends while the outer batch is still open. Values written before, inside and after it
            // must all be there after the restart.
            PlayerPrefs::Batch inner;
            PlayerPrefs::SetString("Valuecheck", "abc");
        }
        PlayerPrefs::SetInt("Other", 1);
    }
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Value"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Valuecheck"), "abc");
    EXPECT_EQ(PlayerPrefs::GetInt("Other"), 1);
}

TEST_F(Prefs, ABatchCutShortByARestartLeavesNothingHalfWritten) {
    PlayerPrefs::SetInt("Value", 1);
    {
        // Its destructor runs after the Close below, so ending a batch has to cope with a store
        // that was closed underneath it.
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("Value", 2);
        PlayerPrefs::SetString("Valuecheck", "new");
        PlayerPrefs::Close();  // the process dies before the batch ends
    }
    // The 1 was saved before the batch began and survives; the 2 and the check string belonged to
    // the unfinished batch and are dropped together.
    EXPECT_EQ(PlayerPrefs::GetInt("Value"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Valuecheck"));
}

TEST_F(Prefs, ACorruptFileIsMovedAsideAndDefaultsAreUsed) {
    PlayerPrefs::Close();
    {
        // The inner scope closes the stream, so all 4096 bytes are on disk before the store opens
        // the file. They do not start with SQLite's file header, so it cannot be taken for a
        // database.
        std::ofstream garbage(PlayerPrefs::FilePath(), std::ios::binary);
        garbage << std::string(4096, 'x');
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 500), 500);
    EXPECT_EQ(log.CountContaining("could not be read; moved it to"), 1);
    EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath() + ".corrupt-1"));
    // The damaged file has been moved away, so this goes to a new file at the usual path and must
    // outlive the Close.
    PlayerPrefs::SetInt("Coins", 9);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 500), 9);
}

TEST_F(Prefs, AFileHeldByAnotherProgramIsWaitedForThenLeftWholeWithSavesOff) {
    PlayerPrefs::SetInt("Coins", 750);
    PlayerPrefs::Close();
    sqlite3* holder = nullptr;  // another program's connection, holding the file for as long as it is open
    ASSERT_EQ(sqlite3_open(PlayerPrefs::FilePath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 5), 5);  // after the busy wait, the run starts from defaults
    PlayerPrefs::SetInt("Coins", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 5), 9);  // and keeps its settings in memory
    EXPECT_EQ(log.CountContaining("is in use by another program; settings will not be saved this run"), 1);
    // Neither the wording used for a corrupt file nor a .corrupt-1 copy may appear: a locked file
    // is intact and has to stay where it is.
    EXPECT_EQ(log.CountContaining("could not be"), 0);
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath() + ".corrupt-1"));
    sqlite3_close(holder);
    // Drops the in-memory 9, so the next read goes back to the file, which is free now that the
    // holder is closed.
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 5), 750);  // the file is as the other program left it
}

TEST_F(Prefs, ADamagedWriteAheadLogLosesNoCommittedValue) {
    PlayerPrefs::SetInt("Coins", 1);
    PlayerPrefs::SetInt("Coins", 2);
    {
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("Value", 7);
        PlayerPrefs::SetString("Valuecheck", "abc");
    }
    // The game dies here and its write-ahead log is damaged: a copy of the files as they stand.
    TempFolder crashed;
    const std::string copy = crashed.path() + "/prefs.db";
    // Copies the main file alone while the store is still open. The values can be found in the
    // copy only if each commit had already reached that file and was not waiting in the log.
    std::filesystem::copy_file(PlayerPrefs::FilePath(), copy);
    {
        std::ofstream wal(copy + "-wal", std::ios::binary);
        // Filler without a valid log header, so SQLite finds no frames in it to replay.
        wal << std::string(8192, '\xA5');
    }
    PlayerPrefs::SetDataFolder(crashed.path());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Value"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Valuecheck"), "abc");
}

TEST_F(Prefs, TheFileUsesWriteAheadLogging) {
    PlayerPrefs::SetInt("A", 1);
    // Looked for while the store is open, because SQLite normally deletes the log when the last
    // connection closes.
    EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath() + "-wal"));
}

TEST(PrefsFolder, FollowsXdgDataHomeThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because later setenv calls may invalidate the pointers getenv returned.
    // Afterwards the pointers serve only to tell whether a variable was set.
    std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(PlayerPrefs::DefaultDataFolder(), "/data/xdg/courtside/");
    // A relative path is passed over, so the result is the same as with the variable unset: the
    // folder under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(PlayerPrefs::DefaultDataFolder(), "/home/player/.local/share/courtside/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PlayerPrefs::DefaultDataFolder(), "/home/player/.local/share/courtside/");
    if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

TEST(Md5, KnownVectors) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        // 62 bytes: the length no longer fits the first block; 80 bytes: two blocks of input.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
        // Fed a byte at a time, and in two pieces split at every point, the digest is the same.
        const std::string_view text = c.text;
        Md5 bytewise;
        // Each call passes a one-byte view of ch, so the hasher has to gather whole blocks from
        // its own buffer.
        for (char ch : text) bytewise.Update({&ch, 1});
        EXPECT_EQ(View(bytewise.FinishHex()), c.digest) << c.text;
        // Includes both ends, so one piece is empty at cut 0 and at the full length. For the
        // 80-byte text, cut 64 ends the first piece exactly on an MD5 block boundary.
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            Md5 split;
            split.Update(text.substr(0, cut));
            split.Update(text.substr(cut));
            EXPECT_EQ(View(split.FinishHex()), c.digest) << c.text << " cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace cs::test
