#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

std::string LastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

TEST(LogFile, ALogFileStaysBoundedAcrossRunsKeepingTheNewestLinesAndOneFileBefore) {
    TempFolder folder;
    const std::string path = folder.path() + "/courtside.log";
    constexpr uintmax_t kBound = 1 << 20;  // a megabyte a file
    const std::string filler(100, 'x');
    LogCapture quiet;  // keeps stderr quiet; the file still gets every line
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Log::SetFile(path);
        for (int i = 0; i < 12000; ++i) Log::Info("run " + std::to_string(run) + " line " + std::to_string(i) + " " + filler);
        Log::Info("run " + std::to_string(run) + " done");
        Log::SetFile("");
        EXPECT_LE(fs::file_size(path), kBound);
        ASSERT_TRUE(fs::exists(path + ".1"));
        EXPECT_LE(fs::file_size(path + ".1"), kBound);
        EXPECT_EQ(LastLine(path), "run " + std::to_string(run) + " done");
    }
    EXPECT_FALSE(fs::exists(path + ".2"));
}

// Whatever stands at the older file's name, the log stays under its bound run after run: what can
// make way does (an empty folder, a link), and what cannot (a folder holding something) is left as it
// is while the log begins anew, with a line saying the one before it was not kept.
TEST(LogFile, TheBoundHoldsWhateverStandsAtTheOlderFilesName) {
    struct Case {
        const char* what;
        void (*make)(const std::string& older);
        bool keepsOlder;
    };
    const Case cases[] = {
        {"an empty folder", [](const std::string& older) { fs::create_directory(older); }, true},
        {"a link to itself", [](const std::string& older) { fs::create_symlink(older, older); }, true},
        {"a folder holding a file",
         [](const std::string& older) {
             fs::create_directory(older);
             std::ofstream(older + "/kept") << "mine";
         },
         false},
    };
    const std::string filler(100, 'x');
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.path() + "/courtside.log";
        c.make(path + ".1");
        for (int run = 0; run < 3; ++run) {
            Log::SetFile(path);
            for (int i = 0; i < 12000; ++i) Log::Info("run " + std::to_string(run) + " line " + std::to_string(i) + " " + filler);
            Log::Info("run " + std::to_string(run) + " done");
            Log::SetFile("");
            EXPECT_LE(fs::file_size(path), uintmax_t{1} << 20);
            EXPECT_EQ(LastLine(path), "run " + std::to_string(run) + " done");
        }
        EXPECT_EQ(fs::is_regular_file(path + ".1"), c.keepsOlder);
        if (!c.keepsOlder) {
            EXPECT_TRUE(fs::exists(path + ".1/kept"));
            std::ifstream in(path);
            std::string first;
            std::getline(in, first);
            EXPECT_EQ(first.rfind("warning: the log before this one could not be kept as " + path + ".1 (", 0), 0u) << first;
        }
    }
}

}  // namespace
}  // namespace cs::test
