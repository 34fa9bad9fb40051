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

}  // namespace
}  // namespace cs::test
